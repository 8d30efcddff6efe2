// The queue of device messages to the window: a newer text, progress, data or list content replaces a waiting one
// for the same element, list window lines join, a page change superseded before it is shown builds nothing, never
// across a window, a menu or a sent message, so the window ends up showing the same as without merging; superseded
// pages still press their keys, and the list window's lines stay within what it keeps.
#include "session/ListWindowLines.h"
#include "session/PendingMessages.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace orbanex;

namespace {

// One step of a test sequence: a posted message, or a sent one (send serial > 0).
struct Step {
    DeviceMessage message;
    std::uint64_t sendSerial = 0;
    bool operator==(const Step &) const = default;
};
using Steps = std::vector<Step>;

Step text(int id, const QByteArray &value)
{
    return {{WM_DEV_TEXT, 0, 0, TextContent{id, value}}};
}

Step data(std::vector<DataText> texts)
{
    return {{WM_DEV_DATA, 0, 0, DataContent{std::move(texts)}}};
}

Step progress(int id, int position)
{
    return {{WM_DEV_PROGRESS, 0, 0, ProgressContent{id, 100, position}}};
}

Step list(int id, QByteArrayList lines = {"line"})
{
    return {{WM_DEV_LIST, id, 0, ListContent{id, std::move(lines)}}};
}

Step listWindow(QByteArrayList lines)
{
    return list(0, std::move(lines));
}

Step page(qintptr id)
{
    return {{WM_DEV_SHOW_PAGE, id, 0, {}}};
}

// A page that presses a key of its own when shown; the key tells the pages apart.
qintptr keyOf(qintptr page)
{
    return 0x010000 + page;
}

Step keyPage(qintptr id)
{
    return {{WM_DEV_SHOW_PAGE, id, keyOf(id), {}}};
}

// A superseded page change: no page is built, the page's key is still pressed.
Step noPage(qintptr keyOfPage = 0)
{
    return {{WM_DEV_SHOW_PAGE, kNoPage, keyOfPage == 0 ? 0 : keyOf(keyOfPage), {}}};
}

Step request()
{
    return {{WM_DEV_REQUEST, 0, 0, {}}};
}

Step readback()
{
    return {{WM_DEV_READBACK, 1, 5, {}}, 1};
}

Step fileProgress(int position)
{
    return {{WM_DEV_FILE_PROGRESS, 100, position, {}}};
}

void push(PendingMessages &queue, const Step &step)
{
    if (step.sendSerial == 0)
        queue.post(step.message);
    else
        queue.send(step.message, step.sendSerial);
}

Steps drain(PendingMessages &queue)
{
    Steps taken;
    while (auto entry = queue.takeFirst())
        taken.push_back({entry->message, entry->sendSerial});
    return taken;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestPendingMessages : public QObject {
    Q_OBJECT
private slots:
    void merging_data();
    void merging();
    void floodOfValuesStaysBounded();
    void floodOfPageChangesBuildsTheLastPage_data();
    void floodOfPageChangesBuildsTheLastPage();
    void floodOfListWindowLinesKeepsTheNewest_data();
    void floodOfListWindowLinesKeepsTheNewest();
};

void TestPendingMessages::merging_data()
{
    QTest::addColumn<Steps>("pushed");
    QTest::addColumn<Steps>("waiting");

    QTest::newRow("a newer text for the same element replaces the older")
        << Steps{text(3, "a"), text(3, "b")} << Steps{text(3, "b")};
    QTest::newRow("texts for two elements both stay")
        << Steps{text(3, "a"), text(4, "b")} << Steps{text(3, "a"), text(4, "b")};
    QTest::newRow("the replacing text goes behind what came in between")
        << Steps{text(3, "a"), data({{3, "x"}}), text(3, "b")} << Steps{data({{3, "x"}}), text(3, "b")};
    QTest::newRow("progress by element") << Steps{progress(5, 1), progress(6, 1), progress(5, 2)}
                                         << Steps{progress(6, 1), progress(5, 2)};
    QTest::newRow("data loses only the indices the newer data sets")
        << Steps{data({{1, "a"}, {2, "b"}}), data({{2, "c"}})} << Steps{data({{1, "a"}}), data({{2, "c"}})};
    QTest::newRow("data wholly covered goes")
        << Steps{data({{1, "a"}}), data({{1, "b"}, {2, "c"}})} << Steps{data({{1, "b"}, {2, "c"}})};
    QTest::newRow("data that sets nothing goes when more data comes") << Steps{data({}), data({})} << Steps{data({})};
    QTest::newRow("a text and a progress of one element are different things")
        << Steps{text(5, "a"), progress(5, 1)} << Steps{text(5, "a"), progress(5, 1)};
    QTest::newRow("a list box's list does not hold texts back")
        << Steps{text(3, "a"), list(7), text(3, "b")} << Steps{list(7), text(3, "b")};
    QTest::newRow("a newer list for the same list box replaces the older")
        << Steps{list(7, {"a"}), list(8), list(7, {"b"})} << Steps{list(8), list(7, {"b"})};
    QTest::newRow("lines for the list window join the waiting ones")
        << Steps{listWindow({"a"}), text(3, "x"), listWindow({"b", "c"})}
        << Steps{listWindow({"a", "b", "c"}), text(3, "x")};
    QTest::newRow("list window lines never join across a window")
        << Steps{listWindow({"a"}), request(), listWindow({"b"})}
        << Steps{listWindow({"a"}), request(), listWindow({"b"})};
    QTest::newRow("a page superseded before it is shown is not built")
        << Steps{page(1), text(3, "a"), list(7), progress(5, 1), page(2), text(3, "b")}
        << Steps{noPage(), page(2), text(3, "b")};
    QTest::newRow("alternating pages leave one change to no page")
        << Steps{page(1), page(2), data({{1, "a"}}), page(1), page(2)} << Steps{noPage(), page(2)};
    QTest::newRow("what came before the superseded page stays")
        << Steps{text(3, "a"), page(1), text(3, "b"), page(2)} << Steps{text(3, "a"), noPage(), page(2)};
    QTest::newRow("the page waiting already keeps its contents")
        << Steps{page(1), text(3, "a"), page(1)} << Steps{page(1), text(3, "a")};
    QTest::newRow("a superseded page that presses its own key is not built, its key stays")
        << Steps{keyPage(6), text(3, "a"), page(2)} << Steps{noPage(6), page(2)};
    QTest::newRow("the keys of superseded pages stay in their order")
        << Steps{keyPage(5), text(3, "a"), keyPage(6), keyPage(5), page(2)}
        << Steps{noPage(5), noPage(6), noPage(5), page(2)};
    QTest::newRow("a change to no page without a key gives way to one with a key")
        << Steps{page(1), keyPage(5), page(2)} << Steps{noPage(5), page(2)};
    QTest::newRow("a page that presses its own key is shown again")
        << Steps{page(6), keyPage(6)} << Steps{page(6), keyPage(6)};
    QTest::newRow("a page shown twice for its key, then superseded, is not built")
        << Steps{keyPage(6), keyPage(6), data({{1, "a"}}), page(2)} << Steps{noPage(6), noPage(6), page(2)};
    QTest::newRow("a page before a superseded one that shows another page stays")
        << Steps{page(1), request(), keyPage(5), page(2)} << Steps{page(1), request(), noPage(5), page(2)};
    QTest::newRow("the list window's lines keep the page before them")
        << Steps{page(1), listWindow({"a"}), page(2)} << Steps{page(1), listWindow({"a"}), page(2)};
    QTest::newRow("the transport pad's progress keeps the page before it")
        << Steps{page(1), progress(255, 1), page(2)} << Steps{page(1), progress(255, 1), page(2)};
    QTest::newRow("pages are never merged across a sent message")
        << Steps{page(1), readback(), page(2)} << Steps{page(1), readback(), page(2)};
    QTest::newRow("nothing merges across a page change")
        << Steps{data({{1, "a"}}), page(2), data({{1, "b"}})} << Steps{data({{1, "a"}}), page(2), data({{1, "b"}})};
    QTest::newRow("nothing merges across a sent message")
        << Steps{progress(3, 1), readback(), progress(3, 2)} << Steps{progress(3, 1), readback(), progress(3, 2)};
    QTest::newRow("file progress is never merged")
        << Steps{fileProgress(10), fileProgress(20)} << Steps{fileProgress(10), fileProgress(20)};
    QTest::newRow("merging goes on after the last barrier")
        << Steps{text(3, "a"), page(2), text(3, "b"), text(3, "c")} << Steps{text(3, "a"), page(2), text(3, "c")};
}

void TestPendingMessages::merging()
{
    QFETCH(Steps, pushed);
    QFETCH(Steps, waiting);
    PendingMessages queue;
    for (const Step &step : pushed)
        push(queue, step);
    QCOMPARE(drain(queue), waiting);
    QVERIFY(queue.empty());
}

void TestPendingMessages::floodOfValuesStaysBounded()
{
    // Values for every element and data index in random order, as a live page sends
    // them: the queue never holds more than one entry per element and index, and the
    // last value of each is the one left.
    PendingMessages queue;
    QRandomGenerator random(12345);
    std::map<int, QByteArray> lastData;
    std::map<int, QByteArray> lastText;
    for (int i = 0; i < 100000; ++i) {
        const int id = random.bounded(1, 201);
        const QByteArray value = QByteArray::number(i);
        if (random.bounded(2) == 0) {
            queue.post(data({{id, value}, {id % 200 + 1, value}}).message);
            lastData[id] = value;
            lastData[id % 200 + 1] = value;
        } else {
            queue.post(text(id, value).message);
            lastText[id] = value;
        }
        QVERIFY2(queue.size() <= 400, qPrintable(QString::number(queue.size())));
    }
    std::map<int, QByteArray> shownData;
    std::map<int, QByteArray> shownText;
    for (const Step &step : drain(queue)) {
        if (const auto *texts = std::get_if<DataContent>(&step.message.content)) {
            for (const DataText &set : texts->texts)
                shownData[set.index] = set.text;
        } else {
            const auto &content = std::get<TextContent>(step.message.content);
            shownText[content.elementId] = content.text;
        }
    }
    QCOMPARE(shownData, lastData);
    QCOMPARE(shownText, lastText);
}

void TestPendingMessages::floodOfPageChangesBuildsTheLastPage_data()
{
    QTest::addColumn<bool>("pagesPressKeys");
    QTest::newRow("plain pages") << false;
    QTest::newRow("pages that press their own keys") << true;
}

void TestPendingMessages::floodOfPageChangesBuildsTheLastPage()
{
    // 256 page changes alternating between two pages, each followed by values for its
    // 200 elements, then a read-back: only the last page is built before the read-back,
    // and every key the pages press is still pressed, in order.
    QFETCH(bool, pagesPressKeys);
    constexpr int kChanges = 256;
    PendingMessages queue;
    std::vector<qintptr> keysSent;
    for (int i = 0; i < kChanges; ++i) {
        const int id = 1 + i % 2;
        queue.post(pagesPressKeys ? keyPage(id).message : page(id).message);
        if (pagesPressKeys)
            keysSent.push_back(keyOf(id));
        for (int element = 1; element <= 200; ++element)
            queue.post(text(element, QByteArray::number(id)).message);
        // One change to no page for each key still to press, the last page and its contents.
        QVERIFY2(queue.size() <= std::size_t(i + 202), qPrintable(QString::number(queue.size())));
    }
    push(queue, readback());
    const Steps shown = drain(queue);
    std::vector<qintptr> pagesBuilt;
    std::vector<qintptr> keysPressed;
    for (const Step &step : shown) {
        if (step.message.event != WM_DEV_SHOW_PAGE)
            continue;
        if (step.message.wParam != kNoPage)
            pagesBuilt.push_back(step.message.wParam);
        if (step.message.lParam != 0)
            keysPressed.push_back(step.message.lParam);
    }
    QCOMPARE(pagesBuilt, std::vector<qintptr>{2});
    QCOMPARE(keysPressed, keysSent);
    const std::size_t changesToNoPage = pagesPressKeys ? kChanges - 1 : 1;
    QCOMPARE(shown.size(), changesToNoPage + 1 + 200 + 1);
    QCOMPARE(shown.back(), readback());
}

void TestPendingMessages::floodOfListWindowLinesKeepsTheNewest_data()
{
    QTest::addColumn<int>("frames");
    QTest::newRow("fewer lines than the window keeps") << 300;
    QTest::newRow("more lines than the window keeps") << 1500;
}

void TestPendingMessages::floodOfListWindowLinesKeepsTheNewest()
{
    // List frames of 100 lines each for the open list window, then a read-back: one
    // append with the newest lines in order, at most as many as the window keeps, and
    // the count of the older ones dropped.
    QFETCH(int, frames);
    PendingMessages queue;
    QByteArrayList all;
    for (int frame = 0; frame < frames; ++frame) {
        QByteArrayList lines;
        for (int line = 0; line < 100; ++line)
            lines << QByteArray::number(frame * 100 + line);
        all += lines;
        queue.post(listWindow(lines).message);
    }
    push(queue, readback());
    const qsizetype dropped = std::max<qsizetype>(0, all.size() - kListWindowLines);
    Step kept = listWindow(all.mid(dropped));
    std::get<ListContent>(kept.message.content).droppedBefore = dropped;
    QCOMPARE(drain(queue), (Steps{kept, readback()}));
}

QTEST_GUILESS_MAIN(TestPendingMessages)
#include "tst_pendingmessages.moc"
