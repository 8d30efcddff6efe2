// The command dispatcher: the opening handshake, every letter's reply and event, the
// multi-frame rules, and the reply limits derived from the unit's reply size.
#include "SessionFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orbanex;
using Rec = RecordingEventSink::Record;

namespace {

// Builds the record of an event that is posted, so the session goes on without waiting for a
// handler. The unit's content is part of the record itself.
Rec posted(DeviceEvent event, qintptr w = 0, qintptr l = 0, EventContent content = {})
{
    return {event, w, l, false, std::move(content)};
}

// The list id is expected twice, as wParam and inside the content; text, data and progress events
// carry their ids in the content alone.
Rec listPosted(int listId, QByteArrayList lines)
{
    return posted(WM_DEV_LIST, listId, 0, ListContent{listId, std::move(lines)});
}

Rec textPosted(int elementId, const QByteArray &text)
{
    return posted(WM_DEV_TEXT, 0, 0, TextContent{elementId, text});
}

Rec dataPosted(std::vector<DataText> texts)
{
    return posted(WM_DEV_DATA, 0, 0, DataContent{std::move(texts)});
}

Rec progressPosted(int elementId, int total, int position)
{
    return posted(WM_DEV_PROGRESS, 0, 0, ProgressContent{elementId, total, position});
}

// Builds the record of an event that is sent, which has no content. In the table of letters 'E',
// 'R', 'W', 'Y' and 'Z' send their events, while the other letters that raise one post it.
Rec sent(DeviceEvent event, qintptr w = 0, qintptr l = 0)
{
    return {event, w, l, true};
}

// Puts the text between six idle bytes and the closing '^'; with an empty text the result equals
// kIdleStatus.
Bytes statusWith(const Bytes &text)
{
    return Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF} + text + Bytes{'^'};
}

} // namespace

// Each test slot builds its own SessionFixture, so no session state passes from one row to the
// next. Qt Test pairs a slot with the _data slot of the same name and runs it once for each row.
// Frames are served by PollOnce() on the test's thread, except in the last two tests, which start
// the reader.
class TestDispatcher : public QObject {
    Q_OBJECT
private slots:
    void openingSequence();
    void openingWithoutHello_data();
    void openingWithoutHello();
    void letters_data();
    void letters();
    void unknownLetterBeforeAnyReply();
    void multiFrameContents_data();
    void multiFrameContents();
    void contentsAnnounced_data();
    void contentsAnnounced();
    void replyTextLimit_data();
    void replyTextLimit();
    void derivedLimitsStayInTheFrame_data();
    void derivedLimitsStayInTheFrame();
    void fileFetchedInChunks();
    void fileStoredAndReadBack();
    void fileNameReply_data();
    void fileNameReply();
    void fileBufferNeverOverflows();
    void keyCodeAndRequestState();
    void menuLoadedOnceForTheRun();
    void readbackBuiltBySentHandler();
    void noReceiverNoEvents();
    void traceRecordsOnlyDispatchedFrames();
    void noStepBesideTheReader();
    void destroyedWhileTheReaderServes();
};

// The opening frame's data byte becomes the reply size and the answer is an empty 'H'. A second
// opening frame before the session has started is ignored, so 100 doesn't replace 128. Once 'S'
// has started the session, 'H' is an ordinary letter: it gets the status reply, and its 20 is
// ignored as well. None of these frames raises an event.
void TestDispatcher::openingSequence()
{
    SessionFixture f;
    auto reply = f.exchange('H', 0, {128});
    QVERIFY(reply);
    QCOMPARE(reply->letter, 'H');
    QVERIFY(reply->data.empty());
    QCOMPARE(f.session->maxReply(), 128);
    QVERIFY(f.session->helloAnswered());
    QVERIFY(!f.session->sessionStarted());

    QVERIFY(!f.exchange('H', 0, {100})); // a repeated opening frame gets no answer
    QCOMPARE(f.session->maxReply(), 128);

    reply = f.exchange('S');
    QVERIFY(f.session->sessionStarted());
    QCOMPARE(reply->letter, 'A');
    QCOMPARE(reply->data, kIdleStatus);

    reply = f.exchange('H', 0, {20});
    QCOMPARE(reply->letter, 'A');
    QCOMPARE(f.session->maxReply(), 128);
    QVERIFY(f.events.records().empty());
}

// A first frame other than 'H' is served at once with its usual reply. In these rows no reply size
// ever arrives, so the limit stays at 64.
void TestDispatcher::openingWithoutHello_data()
{
    QTest::addColumn<Frame>("opening");
    QTest::addColumn<char>("replyLetter");
    QTest::addColumn<int>("maxReply");
    QTest::newRow("status poll") << Frame{'S', 0, {}} << 'A' << 64;
    QTest::newRow("menu part") << Frame{'C', 0, {0x00}} << 'K' << 64;
    QTest::newRow("hello without data keeps 64") << Frame{'H', 0, {}} << 'H' << 64;
}

void TestDispatcher::openingWithoutHello()
{
    QFETCH(Frame, opening);
    QFETCH(char, replyLetter);
    QFETCH(int, maxReply);
    SessionFixture f;
    const auto reply = f.exchange(opening);
    QVERIFY(reply);
    QCOMPARE(reply->letter, replyLetter);
    QCOMPARE(f.session->maxReply(), maxReply);
}

// Some rows need a frame before the one under test: 'E' and 'G' follow an 'N' that names the file,
// and the rows with 'Q' or 's' need an earlier reply to repeat. A preparing frame's events belong
// in the events column too, as with the 'J' before the 's'.
void TestDispatcher::letters_data()
{
    QTest::addColumn<Frames>("frames"); // after the opening; the last one's reply is checked
    QTest::addColumn<char>("replyLetter");
    QTest::addColumn<Bytes>("replyData");
    QTest::addColumn<Records>("events"); // of all frames

    // WM_DEV_REQUEST serves two letters, told apart by lParam: 0 for 'B', 1 for 'X'.
    QTest::newRow("B request") << Frames{{'B', 1, bytesOf("kSure?^")}} << 'K' << Bytes{}
                               << Records{posted(WM_DEV_REQUEST, 0, 0)};
    QTest::newRow("C part") << Frames{{'C', 0, {0x00, 'E', 0x00, '$'}}} << 'K' << Bytes{} << Records{};
    QTest::newRow("C last") << Frames{{'C', 1, {0x00, 'E', 0x00, '$'}}} << 'K' << Bytes{}
                            << Records{posted(WM_DEV_MENU)};
    // The data opens with the first and the last index, followed by the texts, so 1, 1 and "x^"
    // set index 1 to "x".
    QTest::newRow("D") << Frames{{'D', 1, Bytes{1, 1} + bytesOf("x^")}} << 'A' << kIdleStatus
                       << Records{dataPosted({{1, "x"}})};
    // The total of 10 comes from the 'N' frame, and the position of 3 from the bytes stored so
    // far.
    QTest::newRow("E first frame") << Frames{{'N', 1, bytesOf("A.BIN|10^")}, {'E', 2, bytesOf("abc")}} << 'K' << Bytes{}
                                   << Records{sent(WM_DEV_FILE_PROGRESS, 10, 3)};
    QTest::newRow("F on an empty file") << Frames{{'F', 1, {}}} << 'I' << Bytes{}
                                        << Records{posted(WM_DEV_FILE_PROGRESS, 0, 0)};
    QTest::newRow("G") << Frames{{'N', 1, bytesOf("A.BIN|10^")}, {'G', 1, {}}} << 'N' << bytesOf("A.BIN|10^")
                       << Records{};
    QTest::newRow("H in the session") << Frames{{'H', 0, {200}}} << 'A' << kIdleStatus << Records{};
    // The page number is two bytes with the high byte first: 0x01, 0x02 gives 1 * 256 + 2 = 258.
    // Without data it is 0.
    QTest::newRow("J") << Frames{{'J', 1, {0x01, 0x02}}} << 'K' << Bytes{} << Records{posted(WM_DEV_SHOW_PAGE, 258)};
    QTest::newRow("J without data") << Frames{{'J', 1, {}}} << 'K' << Bytes{} << Records{posted(WM_DEV_SHOW_PAGE, 0)};
    // Flag 1 finishes a list and announces it; a part with flag 0, as in the next row, is answered
    // 'K' but raises no event.
    QTest::newRow("L last") << Frames{{'L', 1, Bytes{7} + bytesOf("a|b|c^")}} << 'K' << Bytes{}
                            << Records{listPosted(7, {"a", "b", "c"})};
    QTest::newRow("L part") << Frames{{'L', 0, Bytes{7} + bytesOf("a|")}} << 'K' << Bytes{} << Records{};
    QTest::newRow("N") << Frames{{'N', 1, bytesOf("LOG01.FU1|1500^")}} << 'K' << Bytes{} << Records{};
    QTest::newRow("P") << Frames{{'P', 1, Bytes{5} + bytesOf("200|50|")}} << 'A' << kIdleStatus
                       << Records{progressPosted(5, 200, 50)};
    // The two data bytes become the event's parameters, and the reply carries what the handler has
    // built by the time it returns. No handler builds anything here, so the 'O' reply is empty.
    QTest::newRow("R without window content")
        << Frames{{'R', 1, {3, 4}}} << 'O' << Bytes{} << Records{sent(WM_DEV_READBACK, 3, 4)};
    QTest::newRow("S") << Frames{{'S', 0, {}}} << 'A' << kIdleStatus << Records{};
    QTest::newRow("T last") << Frames{{'T', 1, Bytes{9} + bytesOf("hello^")}} << 'K' << Bytes{}
                            << Records{textPosted(9, "hello")};
    QTest::newRow("W with flag 1") << Frames{{'W', 1, {5, 252, 6, 254, 0}}} << 'K' << Bytes{}
                                   << Records{sent(WM_DEV_REPORT)};
    QTest::newRow("W without flag 1 does nothing") << Frames{{'W', 0, {5, 0}}} << 'K' << Bytes{} << Records{};
    QTest::newRow("X") << Frames{{'X', 1, {}}} << 'K' << Bytes{} << Records{posted(WM_DEV_REQUEST, 0, 1)};
    QTest::newRow("Y") << Frames{{'Y', 1, {}}} << 'K' << Bytes{} << Records{sent(WM_DEV_KEY_TAKEN)};
    QTest::newRow("Z") << Frames{{'Z', 1, {}}} << 'K' << Bytes{} << Records{sent(WM_DEV_CLOSE)};
    // 'Q' has no reply of its own, so the last reply goes out again with its letter and data. The
    // data that comes with 'Q' plays no part, as the next row shows with {1, 2}.
    QTest::newRow("Q repeats the N reply")
        << Frames{{'N', 1, bytesOf("A.B|5^")}, {'G', 1, {}}, {'Q', 1, {}}} << 'N' << bytesOf("A.B|5^") << Records{};
    QTest::newRow("Q repeats the status reply")
        << Frames{{'S', 0, {}}, {'Q', 0, {1, 2}}} << 'A' << kIdleStatus << Records{};
    QTest::newRow("lower-case letter repeats K")
        << Frames{{'J', 1, {0, 1}}, {'s', 0, {}}} << 'K' << Bytes{} << Records{posted(WM_DEV_SHOW_PAGE, 1)};
}

// Only the last frame's reply is checked, but the events are compared for the whole row. start()
// has emptied the recorder, so nothing from the opening is mixed in.
void TestDispatcher::letters()
{
    QFETCH(Frames, frames);
    QFETCH(char, replyLetter);
    QFETCH(Bytes, replyData);
    QFETCH(Records, events);
    SessionFixture f;
    f.start();
    std::optional<SessionFixture::Reply> reply;
    for (const Frame &frame : frames)
        reply = f.exchange(frame);
    QVERIFY(reply);
    QCOMPARE(reply->letter, replyLetter);
    QCOMPARE(reply->data, replyData);
    QCOMPARE(f.events.records(), events);
    // The previous command is the letter of the last frame served, even when that letter is
    // unknown, such as 'Q' or 's'.
    QCOMPARE(f.session->prevCommand(), std::uint8_t(frames.back().letter));
}

// There is no earlier reply to repeat here, so the answer falls back to an empty 'K'.
void TestDispatcher::unknownLetterBeforeAnyReply()
{
    SessionFixture f;
    const auto reply = f.exchange('Q', 0, {1, 2, 3});
    QVERIFY(reply);
    QCOMPARE(reply->letter, 'K');
    QVERIFY(reply->data.empty());
}

// Only the first frame of a list starts with the id byte. A following frame goes on with the text
// where the last one stopped, even inside a line: "one|tw" and "o|three^" make "one", "two" and
// "three".
void TestDispatcher::multiFrameContents_data()
{
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<int>("listId");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("two frames make one list")
        << Frames{{'L', 0, Bytes{7} + bytesOf("one|tw")}, {'L', 1, bytesOf("o|three^")}} << 7
        << QList<QByteArray>{"one", "two", "three"};
    // The 'S' ends the unfinished list, so the next 'L' frame is read as a first one: its leading
    // 8 is the id, and "one" is gone.
    QTest::newRow("another letter in between starts a new list")
        << Frames{{'L', 0, Bytes{7} + bytesOf("one|")}, {'S', 0, {}}, {'L', 1, Bytes{8} + bytesOf("new^")}} << 8
        << QList<QByteArray>{"new"};
    QTest::newRow("a list after a finished list is a list of its own")
        << Frames{{'L', 1, Bytes{7} + bytesOf("a^")}, {'L', 1, Bytes{8} + bytesOf("b|c^")}} << 8
        << QList<QByteArray>{"b", "c"};
}

void TestDispatcher::multiFrameContents()
{
    QFETCH(Frames, frames);
    QFETCH(int, listId);
    QFETCH(QList<QByteArray>, lines);
    SessionFixture f;
    f.start();
    for (const Frame &frame : frames)
        f.exchange(frame);
    // A failing QCOMPARE in this callback leaves only the callback, not the test slot, so checks
    // placed after it would still run.
    f.session->withModels([&](const SessionModels &models) {
        QCOMPARE(models.list.listId(), listId);
        QList<QByteArray> got;
        for (int i = 0; i < models.list.lineCount(); ++i)
            got << models.list.line(i);
        QCOMPARE(got, lines);
    });
}

// Every finished content is announced with its own copy, whatever follows it.
void TestDispatcher::contentsAnnounced_data()
{
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<Records>("events");

    // The session itself merges nothing, so two contents of a kind give two events in the order of
    // their frames. Merging belongs to PendingMessages behind QtEventSink, which the fixture
    // replaces with a recorder.
    QTest::newRow("two lists in a row") << Frames{{'L', 1, Bytes{7} + bytesOf("a|b^")},
                                                  {'L', 1, Bytes{8} + bytesOf("c|d|e^")}}
                                        << Records{listPosted(7, {"a", "b"}), listPosted(8, {"c", "d", "e"})};
    QTest::newRow("two texts in a row") << Frames{{'T', 1, Bytes{3} + bytesOf("abc^")},
                                                  {'T', 1, Bytes{4} + bytesOf("def^")}}
                                        << Records{textPosted(3, "abc"), textPosted(4, "def")};
    // The index range 4 to 5 with "y|z^" gives index 4 the text "y" and index 5 the text "z".
    QTest::newRow("two data in a row") << Frames{{'D', 1, Bytes{3, 3} + bytesOf("x^")},
                                                 {'D', 1, Bytes{4, 5} + bytesOf("y|z^")}}
                                       << Records{dataPosted({{3, "x"}}), dataPosted({{4, "y"}, {5, "z"}})};
    QTest::newRow("two progress values in a row")
        << Frames{{'P', 1, Bytes{3} + bytesOf("100|1|")}, {'P', 1, Bytes{4} + bytesOf("100|2|")}}
        << Records{progressPosted(3, 100, 1), progressPosted(4, 100, 2)};
    QTest::newRow("two menus in a row") << Frames{{'C', 1, {0x00, 'E', 0x00, '$'}}, {'C', 1, {0x00, 'E', 0x00, '$'}}}
                                        << Records{posted(WM_DEV_MENU), posted(WM_DEV_MENU)};
    // The three 'T' frames make one event, raised by the flag-1 frame: "ab", "cd" and "e" become
    // "abcde". The frame after it starts anew with its own id byte, 4.
    QTest::newRow("a text over flag-0 frames, then one more") << Frames{{'T', 0, Bytes{3} + bytesOf("ab")},
                                                                        {'T', 0, bytesOf("cd")},
                                                                        {'T', 1, bytesOf("e^")},
                                                                        {'T', 1, Bytes{4} + bytesOf("f^")}}
                                                              << Records{textPosted(3, "abcde"), textPosted(4, "f")};
    QTest::newRow("a list over flag-0 frames after a finished one")
        << Frames{{'L', 1, Bytes{7} + bytesOf("a^")}, {'L', 0, Bytes{8} + bytesOf("b|")}, {'L', 1, bytesOf("c^")}}
        << Records{listPosted(7, {"a"}), listPosted(8, {"b", "c"})};
    // The flag-0 'L' frame is still unfinished when 'P' arrives, so its "x" is dropped without an
    // event. The last 'L' frame counts as a first one, with an id byte of its own, and announces
    // "y" alone.
    QTest::newRow("letters mixed") << Frames{{'T', 1, Bytes{3} + bytesOf("abc^")},
                                             {'S', 0, {}},
                                             {'T', 1, Bytes{4} + bytesOf("def^")},
                                             {'D', 1, Bytes{1, 1} + bytesOf("v^")},
                                             {'L', 0, Bytes{9} + bytesOf("x|")},
                                             {'P', 1, Bytes{2} + bytesOf("9|9|")},
                                             {'L', 1, Bytes{9} + bytesOf("y^")}}
                                   << Records{textPosted(3, "abc"), textPosted(4, "def"), dataPosted({{1, "v"}}),
                                              progressPosted(2, 9, 9), listPosted(9, {"y"})};
    // This range starts at index 0 and no text is set, yet the finished content is still
    // announced, with an empty list of texts.
    QTest::newRow("data that sets nothing") << Frames{{'D', 1, Bytes{0, 3} + bytesOf("x^")}} << Records{dataPosted({})};
}

void TestDispatcher::contentsAnnounced()
{
    QFETCH(Frames, frames);
    QFETCH(Records, events);
    SessionFixture f;
    f.start();
    for (const Frame &frame : frames)
        f.exchange(frame);
    QCOMPARE(f.events.records(), events);
}

// The status text may take the reply size less 12, with the size counted as 250 at most: 64 leaves
// 52, 13 leaves 1, and 255 leaves 238 just as 250 does. The rows sit on both sides of these
// limits, so a change of one byte in the calculation shows.
void TestDispatcher::replyTextLimit_data()
{
    QTest::addColumn<int>("maxReply");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<bool>("carried");
    QTest::newRow("64: 52 characters fit") << 64 << 52 << true;
    QTest::newRow("64: 53 do not") << 64 << 53 << false;
    QTest::newRow("13: one character fits") << 13 << 1 << true;
    QTest::newRow("12: no room") << 12 << 1 << false;
    QTest::newRow("11: no room") << 11 << 1 << false;
    QTest::newRow("0: no room") << 0 << 1 << false;
    QTest::newRow("250: 238 fit") << 250 << 238 << true;
    QTest::newRow("250: 239 do not") << 250 << 239 << false;
    QTest::newRow("255 counts as 250: 238 fit") << 255 << 238 << true;
    QTest::newRow("255 counts as 250: 239 do not") << 255 << 239 << false;
}

// A text over the limit is left out whole, never cut short, so the unit can't mistake a part for
// the full text. The six status bytes and the '^' are still sent, even with a reply size of 0.
void TestDispatcher::replyTextLimit()
{
    QFETCH(int, maxReply);
    QFETCH(int, textLength);
    QFETCH(bool, carried);
    SessionFixture f;
    f.start(maxReply);
    const QByteArray text(textLength, 't');
    SessionTestAccess(*f.session).updateModels([&](SessionModels &models) { models.status.replyText = text; });
    const auto reply = f.exchange('S');
    QVERIFY(reply);
    QCOMPARE(reply->data, statusWith(carried ? Bytes(text.begin(), text.end()) : Bytes{}));
    QVERIFY(reply->data.size() <= std::size_t(kMaxTxDataBytes));
}

// A file chunk is the reply size less 4, with the size counted as 250 at most and the result as 1
// at least: 8 gives 4, 255 gives 246, and 0 gives 1. The lower bound matters because an empty
// chunk is how a fetch learns that the file has ended.
void TestDispatcher::derivedLimitsStayInTheFrame_data()
{
    QTest::addColumn<int>("maxReply");
    QTest::addColumn<int>("chunk");
    QTest::newRow("0: never an empty chunk") << 0 << 1;
    QTest::newRow("4: never an empty chunk") << 4 << 1;
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("8") << 8 << 4;
    QTest::newRow("11") << 11 << 7;
    QTest::newRow("12") << 12 << 8;
    QTest::newRow("64") << 64 << 60;
    QTest::newRow("243: the longest read-back fills the reply") << 243 << 239;
    QTest::newRow("244") << 244 << 240;
    QTest::newRow("250") << 250 << 246;
    QTest::newRow("255 would overflow the frame") << 255 << 246;
}

void TestDispatcher::derivedLimitsStayInTheFrame()
{
    QFETCH(int, maxReply);
    QFETCH(int, chunk);
    SessionFixture f;
    f.start(maxReply);
    f.exchange('N', 1, bytesOf("BIG.MAP|1000^"));
    // Two frames store 498 bytes, more than the largest chunk of 246, so the size of the first
    // chunk is set by the limit and not by the end of the file.
    f.exchange('E', 2, Bytes(249, 0x5A));
    f.exchange('E', 0, Bytes(249, 0x5A));
    auto reply = f.exchange('F', 1);
    QCOMPARE(reply->letter, 'I');
    QCOMPARE(int(reply->data.size()), chunk);

    // A read-back of more texts than fit never passes the frame or the table either,
    // and reaches the unit whole, its end mark included.
    f.events.setSentHandler([&](DeviceEvent event, qintptr, qintptr) {
        if (event != WM_DEV_READBACK)
            return;
        SessionTestAccess(*f.session).updateModels([](SessionModels &models) {
            // The lengths run from 1 to 7 over and over, so the 80 texts hold 314 bytes before
            // their separators, more than a reply can take. The first text has one byte, which
            // lets even a small limit carry something.
            for (int i = 0; i < 80; ++i)
                models.data.appendReadback(QByteArray(i % 7 + 1, 'r'));
            models.data.finishReadback();
        });
    });
    reply = f.exchange('R', 1, {1, 80});
    QCOMPARE(reply->letter, 'O');
    // A read-back gets the reply size less 5, again counted as 250 at most and capped by
    // kMaxReadbackReply. The outer max() is needed for small sizes: 0 would give -5, where the
    // reply has to be empty.
    QVERIFY(int(reply->data.size()) <= std::max(0, std::min(std::min(maxReply, 250) - 5, kMaxReadbackReply)));
    // The shortest text, one byte and its '^', needs a limit of 7.
    QCOMPARE(reply->data.empty(), maxReply < 7);
    if (!reply->data.empty())
        QCOMPARE(reply->data.back(), std::uint8_t('^'));
}

// With a reply size of 64 a chunk is 60 bytes, so 130 bytes arrive as 60, 60 and 10. The fourth
// reply is empty and marks the end, and its event reports position 0. The total is 130 without any
// 'N' frame, so here it comes from the bytes stored.
void TestDispatcher::fileFetchedInChunks()
{
    SessionFixture f;
    f.start(64);
    Bytes file(130);
    // Multiplying by 7 gives 130 different byte values, so a chunk that is repeated, skipped or
    // out of place can't go unnoticed.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = std::uint8_t(i * 7);
    f.exchange('E', 2, Bytes(file.begin(), file.begin() + 100));
    f.exchange('E', 0, Bytes(file.begin() + 100, file.end()));
    // Drops the events raised while the file was stored, so that only those of the fetch are
    // compared below.
    f.events.take();

    Bytes fetched;
    QList<int> sizes;
    for (int i = 0; i < 4; ++i) {
        const auto reply = f.exchange('F', 1);
        QCOMPARE(reply->letter, 'I');
        sizes << int(reply->data.size());
        fetched = fetched + reply->data;
    }
    QCOMPARE(sizes, (QList<int>{60, 60, 10, 0}));
    QCOMPARE(fetched, file);
    QCOMPARE(f.events.records(),
             (Records{posted(WM_DEV_FILE_PROGRESS, 130, 60), posted(WM_DEV_FILE_PROGRESS, 130, 120),
                      posted(WM_DEV_FILE_PROGRESS, 130, 130), posted(WM_DEV_FILE_PROGRESS, 130, 0)}));
}

// Stores a file in frames of up to 249 bytes and fetches it in chunks of 246, so the borders of
// the two fall in different places and the contents have to be joined properly on both ways.
void TestDispatcher::fileStoredAndReadBack()
{
    SessionFixture f;
    f.start(250);
    Bytes file;
    // i * 131 alone would repeat every 256 bytes; mixing in i >> 3 makes bytes that far apart
    // differ, so a shift by 256 is noticed.
    for (int i = 0; i < 1000; ++i)
        file.push_back(std::uint8_t((i * 131) ^ (i >> 3)));
    f.exchange('N', 1, bytesOf("TRACE.FUE|1000^"));
    // 1000 bytes make four frames of 249 and a last one of 4. Flag 2 on the first starts the file,
    // and flag 0 on the others appends.
    for (std::size_t at = 0; at < file.size(); at += 249) {
        const std::size_t end = std::min(file.size(), at + 249);
        f.exchange('E', at == 0 ? 2 : 0, Bytes(file.begin() + long(at), file.begin() + long(end)));
    }
    QCOMPARE(f.exchange('G', 1)->data, bytesOf("TRACE.FUE|1000^"));
    Bytes fetched;
    for (;;) {
        const auto reply = f.exchange('F', 1);
        if (reply->data.empty())
            break;
        fetched = fetched + reply->data;
    }
    QCOMPARE(fetched, file);

    // 'G' rewinds: the same file can be fetched again.
    f.exchange('G', 1);
    // The rewound fetch starts at byte 0 again and returns a full chunk, 250 - 4 = 246 bytes.
    QCOMPARE(f.exchange('F', 1)->data, Bytes(file.begin(), file.begin() + 246));
    // A new first frame starts a new file; a frame with flag 0 appends.
    f.exchange('E', 2, {1, 2});
    f.exchange('E', 0, {3});
    f.session->withModels([](const SessionModels &models) {
        const auto contents = models.file.contents();
        QCOMPARE(Bytes(contents.begin(), contents.end()), (Bytes{1, 2, 3}));
    });
}

// Two limits show here. The name may have the reply size less 6 characters, so 64 allows 58 and 11
// allows 5. The whole payload of name, '|', size and '^' also has to fit a frame: 234 + 1 + 10 + 1
// = 246 bytes pass, while one more character makes 247 and doesn't.
void TestDispatcher::fileNameReply_data()
{
    QTest::addColumn<int>("maxReply");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<bool>("full");
    QTest::newRow("64: 58 characters") << 64 << 58 << QByteArray("7") << true;
    QTest::newRow("64: 59 characters") << 64 << 59 << QByteArray("7") << false;
    QTest::newRow("250: 234 characters and ten digits fill the frame")
        << 250 << 234 << QByteArray("1234567890") << true;
    QTest::newRow("250: 235 characters and ten digits would not fit")
        << 250 << 235 << QByteArray("1234567890") << false;
    QTest::newRow("11: 5 characters") << 11 << 5 << QByteArray("1") << true;
    QTest::newRow("11: 6 characters") << 11 << 6 << QByteArray("1") << false;
    QTest::newRow("3: no name fits") << 3 << 2 << QByteArray("1") << false;
}

void TestDispatcher::fileNameReply()
{
    QFETCH(int, maxReply);
    QFETCH(int, nameLength);
    QFETCH(QByteArray, size);
    QFETCH(bool, full);
    SessionFixture f;
    f.start(maxReply);
    // The ".X" is part of the length, so nameLength has to be at least 2; at exactly 2 the name is
    // ".X" alone.
    const QByteArray name = QByteArray(nameLength - 2, 'n') + ".X";
    const QByteArray payload = name + '|' + size + '^';
    f.exchange('N', 1, Bytes(payload.begin(), payload.end()));
    const auto reply = f.exchange('G', 1);
    QCOMPARE(reply->letter, 'N');
    // A name that doesn't fit isn't shortened: the reply keeps its letter and holds only the '^'.
    QCOMPARE(reply->data, full ? Bytes(payload.begin(), payload.end()) : Bytes{'^'});
}

// Sends at least two blocks more than the buffer holds and expects the position to stop at
// kFileBufferBytes. The total stays 0 because no 'N' frame has announced a size.
void TestDispatcher::fileBufferNeverOverflows()
{
    SessionFixture f;
    f.start();
    const Bytes block(249, 0x33);
    f.exchange('E', 2, block);
    for (int i = 0; i < kFileBufferBytes / 249 + 2; ++i)
        f.exchange('E', 0, block);
    const auto records = f.events.take();
    QCOMPARE(records.back(), sent(WM_DEV_FILE_PROGRESS, 0, kFileBufferBytes));
}

// The status reply is built from the model each time: 0x010203 goes out as the bytes 1, 2, 3, then
// come request state, choice, the menu byte and the text. 'Y' clears the key code alone, so the
// request state, choice and text must survive it. 'Z' brings everything set here back to idle.
void TestDispatcher::keyCodeAndRequestState()
{
    SessionFixture f;
    f.start();
    SessionTestAccess(*f.session).updateModels([](SessionModels &models) {
        models.status.bytes.setKeyCode(0x010203);
        models.status.bytes.requestState = 2;
        models.status.bytes.choice = 3;
        models.status.replyText = "third";
    });
    QCOMPARE(f.exchange('S')->data, (Bytes{1, 2, 3, 2, 3, 0xFF} + bytesOf("third^")));
    f.exchange('Y');
    QCOMPARE(f.exchange('S')->data, (Bytes{0xFF, 0xFF, 0xFF, 2, 3, 0xFF} + bytesOf("third^")));
    f.exchange('Z');
    QCOMPARE(f.exchange('S')->data, kIdleStatus);
}

// The sixth status byte tells the unit whether the menu is loaded. It stays 0xFF after a part with
// flag 0 and becomes 1 with the last part. Closing and reopening the port must keep it, as the
// session's state belongs to the run and not to the connection.
void TestDispatcher::menuLoadedOnceForTheRun()
{
    SessionFixture f;
    f.start();
    f.exchange('C', 0, {0x00, 'I'});
    QCOMPARE(f.exchange('S')->data[5], std::uint8_t(0xFF));
    f.exchange('C', 1, {0x00, 'E', 0x00, '$'});
    QCOMPARE(f.exchange('S')->data[5], std::uint8_t(1));
    f.session->ClosePort();
    QVERIFY(f.session->OpenDevice("/dev/memory"));
    QCOMPARE(f.exchange('H', 0, {64})->letter, 'A'); // the session goes on after a reconnection
    QCOMPARE(f.exchange('S')->data[5], std::uint8_t(1));
}

void TestDispatcher::readbackBuiltBySentHandler()
{
    SessionFixture f;
    f.start();
    // The window's handler: element 3 an edit field holding "12", element 4 a label.
    f.events.setSentHandler([&](DeviceEvent event, qintptr first, qintptr last) {
        QCOMPARE(event, WM_DEV_READBACK);
        QCOMPARE(first, 3);
        QCOMPARE(last, 4);
        // The handler runs while the 'R' frame is still being served, so what it appends here is
        // already in the model when the reply is built. "12" and an empty text give "12|^": '|'
        // parts the texts and '^' ends them.
        SessionTestAccess(*f.session).updateModels([](SessionModels &models) {
            models.data.appendReadback("12");
            models.data.appendReadback("");
            models.data.finishReadback();
        });
    });
    QCOMPARE(f.exchange('R', 1, {3, 4})->data, bytesOf("12|^"));
    // Without anything appended the reply is empty, not the previous text.
    f.events.setSentHandler({});
    const auto reply = f.exchange('R', 1, {9, 9});
    QCOMPARE(reply->letter, 'O');
    QVERIFY(reply->data.empty());
}

// With no receiver set, the letters that normally send an event must still be answered instead of
// waiting for a handler, and nothing may reach the recorder.
void TestDispatcher::noReceiverNoEvents()
{
    SessionFixture f(false);
    f.start();
    const Frames frames{{'B', 1, bytesOf("kx^")}, {'C', 1, {}}, {'E', 2, {1}}, {'R', 1, {1, 2}},
                        {'W', 1, {1, 0}},         {'Y', 1, {}}, {'Z', 1, {}},  {'F', 1, {}}};
    for (const Frame &frame : frames)
        QVERIFY(f.exchange(frame));
    QVERIFY(f.events.records().empty());
}

// Only frames that reach the dispatcher are traced, each followed by its reply. That leaves out
// the opening frame and the damaged one, so the file holds a single exchange.
void TestDispatcher::traceRecordsOnlyDispatchedFrames()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Verbose.txt");
    SessionFixture f;
    QCOMPARE(f.session->OpenTrace(path), TraceOpenResult::Opened);
    f.exchange('H', 0, {64});                                 // opening frame: no record
    f.exchangeRaw(Bytes{0x00, 0x0A, 0x02, 0x53, 0x00, 0x56}); // damaged: no record
    // Sets the sixth status byte to 1, which shows up as 0x01 in the TX record. That record's
    // first byte, 9, counts letter, flag and seven data bytes; its last, 0xA5, is the low byte of
    // the sum 0x5A5.
    SessionTestAccess(*f.session).updateModels([](SessionModels &models) { models.status.bytes.menuLoaded = 1; });
    f.exchange('S');
    QVERIFY(f.session->CloseTrace());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("RX - 0x02,0x53,0x00 -  - 0x55,\r\n\t2,S,0,\r\n"
                                        "TX - 0x09,0x41,0x01 - 0xFF,0xFF,0xFF,0xFF,0xFF,0x01,0x5E, - 0xA5,\r\n"
                                        "\t9,A,1,\xFF\xFF\xFF\xFF\xFF\x01^\r\n"));
}

// While the reader runs, PollOnce() has to refuse, since two readers on one port would take bytes
// from each other. After StopReader() single steps work again, and the session goes on from the
// opening that the reader answered.
void TestDispatcher::noStepBesideTheReader()
{
    SessionFixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(20));
    f.session->StartReader();
    f.port->feed(encodeFrame('H', 0, Bytes{64}));
    QTRY_VERIFY(f.session->helloAnswered());
    QCOMPARE(f.session->PollOnce(), PollResult::Refused);
    f.session->StopReader();
    // Collected after the reader has stopped, so the check doesn't race with its writing; the
    // refused step has added nothing.
    QCOMPARE(f.port->takeWritten(), encodeFrame('H', 1, Bytes{}));
    auto reply = f.exchange('S');
    QVERIFY(reply);
    QCOMPARE(reply->letter, 'A');
}

void TestDispatcher::destroyedWhileTheReaderServes()
{
    // The session stops its own reader before its protocol half goes, whoever owns it.
    SessionFixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(20));
    // Set before the reader starts, so the handler isn't replaced while the 'Y' events are being
    // sent.
    f.events.setSentHandler([](DeviceEvent, qintptr, qintptr) {});
    f.session->StartReader();
    f.port->feed(encodeFrame('H', 0, Bytes{64}));
    for (int i = 0; i < 50; ++i)
        f.port->feed(encodeFrame('Y', 1, Bytes{}));
    QTRY_VERIFY(f.session->sessionStarted());
    // How many of the 50 'Y' frames were served by now depends on timing, so the check below asks
    // for one event at least. From here on f.port dangles, while f.events is still alive.
    f.session.reset();
    QVERIFY(f.events.records().size() >= 1);
}

QTEST_GUILESS_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
