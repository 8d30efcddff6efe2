// The content models' parsers: the menu description and the payloads of 'B', 'N',
// 'D', 'P', 'L', 'T' and 'W', well-formed and broken, always inside their tables.
#include "session/ContentModels.h"
#include "session/FileModel.h"
#include "session/MenuModel.h"
#include "session/RequestModel.h"

#include <QtTest>

using namespace orbanex;
using Bytes = std::vector<std::uint8_t>;
// The data tables below carry payloads in Bytes columns. QtTest passes column values around as
// QVariant, so the type has to be known to the meta-type system.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Takes the left operand by value, so a chain of records grows one vector instead of changing its
// inputs. A bare brace list cannot be an operand of '+', which is why callers write Bytes{...}.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const QByteArray &chars)
{
    return Bytes(chars.begin(), chars.end());
}

// Builds one menu record: 0x00, letter, caption, '^', value high byte first, icon byte and the
// closing pair 0x00 '$'. For example, entry('I', "B", 5, 3) gives 00 'I' 'B' '^' 00 05 03 00 '$'.
// The broken rows leave out parts of this layout by hand.
Bytes entry(char letter, const QByteArray &caption, int value, int icon)
{
    return Bytes{0x00, std::uint8_t(letter)} + text(caption)
           + Bytes{'^', std::uint8_t(value >> 8), std::uint8_t(value), std::uint8_t(icon), 0x00, '$'};
}

// Carries neither caption, value nor icon, but still takes an index of its own among the parsed
// entries.
Bytes endOfBranch()
{
    return {0x00, 'E', 0x00, '$'};
}

// A page record closes with a single 0x00 and has no '$'. The elements that follow it belong to it
// until the next page record.
Bytes page(int id, Bytes key = {0xFF, 0xFF, 0xFF})
{
    return Bytes{0x00, 'P', std::uint8_t(id >> 8), std::uint8_t(id)} + key + Bytes{0x00};
}

// The id is a single byte here, unlike the two of a page, and rect must hold exactly four bytes
// because the caption follows it directly. keyAndIcon is three key bytes and one icon byte; left
// empty, the record closes right after '^'.
Bytes element(int id, char kind, Bytes rect, const QByteArray &caption, Bytes keyAndIcon = {})
{
    return Bytes{0x00, 'O', std::uint8_t(id), std::uint8_t(kind)} + rect + text(caption) + Bytes{'^'} + keyAndIcon
           + Bytes{0x00, '$'};
}

// Feeds the whole description in one append and then parses it. Appending alone only collects
// bytes, so the getters are meaningful after parse().
std::unique_ptr<MenuModel> parsed(const Bytes &description)
{
    auto model = std::make_unique<MenuModel>();
    model->append(description);
    model->parse();
    return model;
}

} // namespace

// QtTest runs each private slot as a test, except those ending in _data, which fill the rows for
// the slot of the same name. That pairing is by name only, so both must be renamed together.
class TestModels : public QObject {
    Q_OBJECT
private slots:
    void menuDescription();
    void brokenMenuDescriptions_data();
    void brokenMenuDescriptions();
    void newUploadReplacesTheDescription();
    void request_data();
    void request();
    void fileName_data();
    void fileName();
    void data_data();
    void data();
    void progress_data();
    void progress();
    void list_data();
    void list();
    void textAndReport();
    void fileFromDisk();
};

void TestModels::menuDescription()
{
    const Bytes description =
        entry('F', "A", 0, 0xFF) + entry('I', "B", 5, 3) + endOfBranch() + entry('I', "C", 6, 13)
        + page(5, {0xFF, 0xFF, 0x01}) + element(1, 'b', {2, 4, 40, 10}, "Start", {0x01, 0x02, 0x03, 0x01})
        + element(2, 's', {0, 0, 10, 2}, "Speed|rpm") + element(0xFF, 't', {1, 1, 2, 2}, "Label") + page(6);
    const auto model = parsed(description);
    const MenuModel &menu = *model;

    QCOMPARE(menu.entryCount(), 4);
    QCOMPARE(menu.entry(0).kind, MenuEntry::Branch);
    QCOMPARE(menu.entry(0).caption(), QByteArray("A"));
    QCOMPARE(menu.entry(0).iconType, 0);
    QCOMPARE(menu.entry(1).kind, MenuEntry::Item);
    QCOMPARE(menu.entry(1).value, 5u);
    QCOMPARE(menu.entry(1).iconId, 158u);
    // The end of a branch is an entry like the others, which moves "C" on to index 3.
    QCOMPARE(menu.entry(2).kind, MenuEntry::EndOfBranch);
    QCOMPARE(menu.entry(3).value, 6u);
    QCOMPARE(menu.entry(3).iconId, 156u);

    QCOMPARE(menu.pageCount(), 2);
    const Page &first = menu.page(0);
    QCOMPARE(first.pageId, 5u);
    // The three key bytes FF FF 01 come out as 1, not as 0xFFFF01.
    QCOMPARE(first.autoKey, 1u);
    QCOMPARE(first.elementCount, 3);
    const PageElement &button = *first.elements[0];
    QCOMPARE(button.kind, orbanex::ElementKind::KeyButton);
    // Rect bytes are left, top, right and bottom in steps of 5 pixels, the last two exclusive: 2*5
    // = 10 and 4*5 = 20, then 40*5 - 1 = 199 and 10*5 - 1 = 49.
    QCOMPARE(button.pixelRect(), QRect(QPoint(10, 20), QPoint(199, 49)));
    // The first three bytes after '^' form the key code, highest first; the fourth is the icon
    // byte, checked on the next line.
    QCOMPARE(button.keyCode, 0x010203u);
    QCOMPARE(button.iconId, 157u);
    QCOMPARE(button.text, QByteArray("Start"));
    const PageElement &valueBox = *first.elements[1];
    // '|' splits an element's text in two. Without one, as in "Label" below, the second part is
    // empty.
    QCOMPARE(valueBox.firstText(), QByteArray("Speed"));
    QCOMPARE(valueBox.secondText(), QByteArray("rpm"));
    QCOMPARE(valueBox.keyCode, 0u);
    // The id byte 0xFF is reported as id 0.
    QCOMPARE(first.elements[2]->id, 0);
    QCOMPARE(first.elements[2]->secondText(), QByteArray());
    QCOMPARE(menu.page(1).pageId, 6u);
    QCOMPARE(menu.page(1).elementCount, 0);
    // The result is an index into the pages, not a page id, and -1 when no page has the id.
    QCOMPARE(menu.findPage(6), 1);
    QCOMPARE(menu.findPage(7), -1);
    // Indices outside the range, here one past the end and a negative one, give an empty entry or
    // page, so callers need no bounds check of their own.
    QCOMPARE(menu.entry(4).kind, MenuEntry::None);
    QCOMPARE(menu.entry(-1).kind, MenuEntry::None);
    QCOMPARE(menu.page(2).elementCount, 0);
}

void TestModels::brokenMenuDescriptions_data()
{
    QTest::addColumn<Bytes>("description");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("firstPageElements");
    QTest::addColumn<QByteArray>("firstCaption"); // of the first entry, or of the first element

    // A page record inside the unsearched bytes does not end the entries either.
    const Bytes unclosed = Bytes{0x00, 'I'} + text("Lost^") + Bytes(400, 'x') + Bytes{0x00, 'P', 0, 1} + Bytes(700, 'y')
                           + entry('I', "Found", 2, 2);
    // "Lost" opens at byte 0 and "Found" at byte 1111, beyond the 1000 hidden bytes, so only
    // "Found" becomes an entry. The page record at byte 407 is still counted: the hidden stretch
    // applies to entries alone.
    QTest::newRow("item without its closing pair hides the next 1000 bytes")
        << unclosed << 1 << 1 << 0 << QByteArray("Found");
    // The first 0x00 '$' after "Greedy" is the one that closes "Swallowed", so both records become
    // a single entry.
    QTest::newRow("an unclosed item closes at the next record's pair")
        << Bytes{0x00, 'I'} + text("Greedy^") + entry('I', "Swallowed", 1, 1) << 1 << 0 << 0 << QByteArray("Greedy");
    QTest::newRow("caption without '^' ends after 30 bytes")
        << entry('F', QByteArray(40, 'c'), 1, 1) << 1 << 0 << 0 << QByteArray(30, 'c');
    // Differs from an entry's caption, which is cut at 30 bytes when '^' is missing: an element
    // gets no text at all, yet it still counts.
    QTest::newRow("element without '^' has an empty text")
        << page(1) + Bytes{0x00, 'O', 1, 's', 1, 1, 2, 2} + Bytes(300, 'z') << 0 << 1 << 1 << QByteArray();
    QTest::newRow("element cut after its id") << page(1) + Bytes{0x00, 'O', 7} << 0 << 1 << 1 << QByteArray();
    QTest::newRow("page cut after its letter") << Bytes{0x00, 'P'} << 0 << 1 << 0 << QByteArray();
    QTest::newRow("record letter at the very end") << Bytes{0x00} << 0 << 0 << 0 << QByteArray();
    Bytes manyItems;
    for (int i = 0; i < 150; ++i)
        manyItems = manyItems + entry('I', "i", 1, 1);
    QTest::newRow("entries beyond 100 are dropped") << manyItems << kMaxMenuEntries << 0 << 0 << QByteArray("i");
    Bytes manyPages;
    for (int i = 0; i < 120; ++i)
        manyPages = manyPages + page(i) + element(1, 't', {1, 1, 2, 2}, "e");
    // Ids 69, 70 and 73 put 0x00 before 'E', 'F' and 'I' inside the page records; those bytes must
    // not be taken for menu entries, so zero entries are expected.
    QTest::newRow("pages beyond 100 are dropped") << manyPages << 0 << kMaxPages << 1 << QByteArray("e");
    Bytes crowded = page(1);
    for (int i = 0; i < 250; ++i)
        crowded = crowded + element(i, 't', {1, 1, 2, 2}, "e");
    QTest::newRow("a page holds at most 200 elements") << crowded << 0 << 1 << kMaxPageElements << QByteArray("e");
    Bytes nested;
    for (int i = 0; i < 12; ++i)
        nested = nested + entry('F', "deep", 0, 0);
    // Twelve branches without a single end record still give twelve entries, as the parser does
    // not need them to balance.
    QTest::newRow("deep nesting is only data") << nested << 12 << 0 << 0 << QByteArray("deep");
}

void TestModels::brokenMenuDescriptions()
{
    QFETCH(Bytes, description);
    QFETCH(int, entries);
    QFETCH(int, pages);
    QFETCH(int, firstPageElements);
    QFETCH(QByteArray, firstCaption);
    const auto model = parsed(description);
    const MenuModel &menu = *model;
    QCOMPARE(menu.entryCount(), entries);
    QCOMPARE(menu.pageCount(), pages);
    if (pages > 0)
        QCOMPARE(menu.page(0).elementCount, firstPageElements);
    // Entries take precedence for firstCaption. Rows with neither entries nor elements leave that
    // column unchecked.
    if (entries > 0)
        QCOMPARE(menu.entry(0).caption(), firstCaption);
    else if (firstPageElements > 0)
        QCOMPARE(menu.page(0).elements[0]->text, firstCaption);
}

void TestModels::newUploadReplacesTheDescription()
{
    MenuModel menu;
    menu.append(entry('I', "one", 1, 1) + entry('I', "two", 2, 1) + page(1) + element(1, 't', {1, 1, 2, 2}, "First"));
    menu.parse();
    // Keeps a reference to the element across the next upload. The element must outlive the page
    // it came from, with its text unchanged.
    const PageElementRef heldByAControl = menu.page(0).elements[0];
    menu.clearRaw();
    // Shorter than the first upload on purpose: reading on past its end would find "two" or page 1
    // again, and the counts below would be too high.
    menu.append(entry('I', "three", 3, 1));
    menu.parse();
    // Only the bytes of the new upload are read, never what is left behind them.
    QCOMPARE(menu.entryCount(), 1);
    QCOMPARE(menu.entry(0).caption(), QByteArray("three"));
    QCOMPARE(menu.pageCount(), 0);
    QCOMPARE(heldByAControl->text, QByteArray("First"));

    // The same description uploaded again and again: one set of pages, so showing a
    // page builds its own elements only.
    Bytes twoPages = entry('I', "a", 5, 1) + entry('I', "b", 6, 1);
    for (const int id : {5, 6}) {
        twoPages = twoPages + page(id);
        for (int i = 1; i <= kMaxPageElements; ++i)
            twoPages = twoPages + element(i, 'l', {1, 1, 2, 2}, "");
    }
    // If parse() added to the earlier pages instead of replacing them, 50 uploads of two pages
    // would leave 100 pages.
    for (int upload = 0; upload < 50; ++upload) {
        menu.clearRaw();
        menu.append(twoPages);
        menu.parse();
    }
    QCOMPARE(menu.entryCount(), 2);
    QCOMPARE(menu.pageCount(), 2);
    // Sums over all pages with id 5, so a duplicate page would show up as a multiple of
    // kMaxPageElements even if findPage() hid it.
    int elementsOfPage5 = 0;
    for (int index = 0; index < menu.pageCount(); ++index)
        elementsOfPage5 += menu.page(index).pageId == 5 ? menu.page(index).elementCount : 0;
    QCOMPARE(elementsOfPage5, kMaxPageElements);
}

void TestModels::request_data()
{
    QTest::addColumn<Bytes>("data");
    QTest::addColumn<int>("letter");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("notice") << text("kFile saved^") << int('k') << QByteArray("File saved");
    QTest::newRow("text ends at the first '^'") << text("yOne^Two^") << int('y') << QByteArray("One");
    QTest::newRow("no '^'") << text("wWorking") << int('w') << QByteArray("Working");
    QTest::newRow("letter only") << text("a") << int('a') << QByteArray();
    QTest::newRow("no data") << Bytes{} << 0 << QByteArray();
    QTest::newRow("longest frame: 250 text bytes") << Bytes{'n'} + Bytes(248, 'q') << int('n') << QByteArray(248, 'q');
    // The limit of 251 bytes includes the letter, which leaves 250 of the 400 text bytes.
    QTest::newRow("beyond 251 bytes is dropped") << Bytes{'n'} + Bytes(400, 'q') << int('n') << QByteArray(250, 'q');
}

void TestModels::request()
{
    QFETCH(Bytes, data);
    QFETCH(int, letter);
    QFETCH(QByteArray, text);
    RequestModel model;
    // An earlier request goes in first, so that a row such as "no data" fails if the old letter or
    // text survives. The bytes are spelled out because the fetched variable text hides the helper
    // of that name.
    model.set(Bytes{'k', 'o', 'l', 'd', '^'});
    model.set(data);
    QCOMPARE(model.requestLetter(), letter);
    QCOMPARE(model.text(), text);
}

void TestModels::fileName_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("extension");
    QTest::addColumn<int>("declared");
    QTest::newRow("log") << QByteArray("LOG01.FU1|1500^") << QByteArray("LOG01.FU1") << QByteArray("FU1") << 1500;
    QTest::newRow("two dots") << QByteArray("a.tar.gz|7^") << QByteArray("a.tar.gz") << QByteArray("gz") << 7;
    QTest::newRow("no dot") << QByteArray("README|3^") << QByteArray("README") << QByteArray() << 3;
    QTest::newRow("no '|'") << QByteArray("NAME.TXT^") << QByteArray("NAME.TXT") << QByteArray("TXT") << 0;
    QTest::newRow("no digits") << QByteArray("X.Y|^") << QByteArray("X.Y") << QByteArray("Y") << 0;
    QTest::newRow("digits then junk") << QByteArray("X.Y|12ab^") << QByteArray("X.Y") << QByteArray("Y") << 12;
    QTest::newRow("sign is not a digit") << QByteArray("X.Y|-5^") << QByteArray("X.Y") << QByteArray("Y") << 0;
    // Ten of the eleven digits are read, giving 9999999999, which is more than an int holds and is
    // therefore capped at 2147483647.
    QTest::newRow("ten digits at most, capped")
        << QByteArray("X.Y|99999999999^") << QByteArray("X.Y") << QByteArray("Y") << 2147483647;
    // The name is cut before the '|' is reached, so the 5 behind it is not read as the size.
    QTest::newRow("name of 250 characters at most")
        << QByteArray(300, 'n') + "|5^" << QByteArray(250, 'n') << QByteArray() << 0;
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << 0;
}

void TestModels::fileName()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, extension);
    QFETCH(int, declared);
    FileModel file;
    // Leaves a name, an extension and a size behind, which the "empty" row must find cleared.
    file.setNameAndSize(text("OLD.BIN|99^"));
    file.setNameAndSize(text(payload));
    QCOMPARE(file.name(), name);
    QCOMPARE(file.extension(), extension);
    QCOMPARE(file.declaredSize(), declared);
    QCOMPARE(file.position(), 0);
}

void TestModels::data_data()
{
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<QList<int>>("setIndices");
    QTest::addColumn<QList<QByteArray>>("texts"); // of indices 1..4

    using Texts = QList<QByteArray>;
    QTest::newRow("two texts") << Bytes{2, 3} + text("ab|cd^") << QList<int>{2, 3} << Texts{"", "ab", "cd", ""};
    // One bad index rejects the whole frame, even though 3 is valid. The texts of the previous
    // frame are cleared all the same, as the empty column shows.
    QTest::newRow("first index 0") << Bytes{0, 3} + text("ab|cd^") << QList<int>{} << Texts{"", "", "", ""};
    QTest::newRow("first index above 200") << Bytes{201, 201} + text("ab^") << QList<int>{} << Texts{"", "", "", ""};
    QTest::newRow("last index above 200") << Bytes{1, 255} + text("ab^") << QList<int>{} << Texts{"", "", "", ""};
    QTest::newRow("first after last") << Bytes{3, 2} + text("ab^") << QList<int>{} << Texts{"", "", "", ""};
    // The text is stored but its index is not flagged as set: only a '|' or '^' behind a text does
    // that.
    QTest::newRow("no terminator") << Bytes{1, 1} + text("ab") << QList<int>{} << Texts{"ab", "", "", ""};
    QTest::newRow("index 200 is the last") << Bytes{200, 200} + text("z^") << QList<int>{200} << Texts{"", "", "", ""};
    // The first 230 of the 235 characters fill index 1 without a separator, so it stays unflagged.
    // The remaining 5 go to index 2, which '^' closes and flags.
    QTest::newRow("230 characters end a text unflagged")
        << Bytes{1, 2} + Bytes(235, 'w') + text("^") << QList<int>{2} << Texts{QByteArray(230, 'w'), "wwwww", "", ""};
    QTest::newRow("'^' stops before the last index")
        << Bytes{1, 4} + text("a^b|c^") << QList<int>{1} << Texts{"a", "", "", ""};
    QTest::newRow("one byte") << Bytes{1} << QList<int>{} << Texts{"", "", "", ""};
}

void TestModels::data()
{
    QFETCH(Bytes, payload);
    QFETCH(QList<int>, setIndices);
    QFETCH(QList<QByteArray>, texts);
    DataModel model;
    // Fills the four indices that the texts column checks, so anything left over from an earlier
    // frame becomes visible.
    model.parse(Bytes{1, 4} + text("old|old|old|old^"));
    model.parse(payload);
    QList<int> set;
    // Runs from 0 to one past the last index, so a flag set just outside the valid range is caught
    // as well.
    for (int i = 0; i <= kDataIndices + 1; ++i) {
        if (model.isSet(i))
            set << i;
    }
    QCOMPARE(set, setIndices);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(model.text(i), texts[i - 1]);
    QCOMPARE(model.text(0), QByteArray());
    QCOMPARE(model.text(201), QByteArray());
}

void TestModels::progress_data()
{
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<int>("elementId");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("transport pad") << Bytes{255} + text("200|50|") << 255 << 200 << 50;
    // After a non-digit the rest of the field is skipped up to '|': "2x0" gives 2, not 20, and the
    // second number still starts at 5.
    QTest::newRow("non-digits end a number") << Bytes{4} + text("2x0|5y|") << 4 << 2 << 5;
    QTest::newRow("no digits") << Bytes{4} + text("|abc|") << 4 << 0 << 0;
    QTest::newRow("no '|'") << Bytes{4} + text("123") << 4 << 123 << 0;
    // Digits after the ninth are ignored rather than capped, so 1234567890 becomes 123456789. Nine
    // digits fit an int.
    QTest::newRow("nine digits at most") << Bytes{4} + text("1234567890|99999999999|") << 4 << 123456789 << 999999999;
    QTest::newRow("no data") << Bytes{} << 0 << 0 << 0;
}

void TestModels::progress()
{
    QFETCH(Bytes, payload);
    QFETCH(int, elementId);
    QFETCH(int, first);
    QFETCH(int, second);
    ProgressModel model;
    model.parse(payload);
    QCOMPARE(model.elementId(), elementId);
    QCOMPARE(model.first(), first);
    QCOMPARE(model.second(), second);
}

void TestModels::list_data()
{
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<int>("listId");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("lastLine");
    QTest::newRow("three lines") << Bytes{7} + text("a|b|c^") << 7 << 3 << QByteArray("c");
    QTest::newRow("'^' ends the list") << Bytes{7} + text("a^b|c^") << 7 << 1 << QByteArray("a");
    QTest::newRow("end of data ends it") << Bytes{3} + text("x|yz") << 3 << 2 << QByteArray("yz");
    // A lone '^' closes one empty line, whereas no data at all gives no lines.
    QTest::newRow("an empty line") << Bytes{0} + text("^") << 0 << 1 << QByteArray();
    QTest::newRow("no data") << Bytes{} << 0 << 0 << QByteArray();
    QByteArray many;
    for (int i = 0; i < 150; ++i)
        many += QByteArray::number(i) + '|';
    // The texts count from 0, so the hundredth and last line kept is "99".
    QTest::newRow("100 lines at most") << Bytes{1} + text(many) << 1 << kMaxListLines << QByteArray("99");
    // The list id takes one of the 5000 bytes, which leaves 4999 for the line.
    QTest::newRow("5000 bytes at most") << Bytes{1} + Bytes(6000, 'L') << 1 << 1 << QByteArray(4999, 'L');
}

void TestModels::list()
{
    QFETCH(Bytes, payload);
    QFETCH(int, listId);
    QFETCH(int, lines);
    QFETCH(QByteArray, lastLine);
    ListModel model;
    model.append(payload);
    model.parse();
    QCOMPARE(model.listId(), listId);
    QCOMPARE(model.lineCount(), lines);
    if (lines > 0) {
        QCOMPARE(model.line(lines - 1), lastLine);
        // line() counts from 0 and lineByNumber() from 1, so both calls name the same last line.
        // Outside their ranges both return an empty text.
        QCOMPARE(model.lineByNumber(lines), lastLine);
    }
    QCOMPARE(model.lineByNumber(0), QByteArray());
    QCOMPARE(model.lineByNumber(lines + 1), QByteArray());
    QCOMPARE(model.line(lines), QByteArray());
    QCOMPARE(model.line(-1), QByteArray());
}

void TestModels::textAndReport()
{
    TextModel textModel;
    textModel.append(Bytes{9} + text("hel"));
    // Only the first chunk starts with the element id; later ones continue the text. What follows
    // '^' is dropped.
    textModel.append(text("lo^rest"));
    textModel.parse();
    QCOMPARE(textModel.elementId(), 9);
    QCOMPARE(textModel.text(), QByteArray("hello"));
    textModel.clear();
    textModel.append(Bytes{1} + Bytes(6000, 't'));
    textModel.parse();
    QCOMPARE(textModel.text().size(), kMaxTextChars);

    ReportModel report;
    report.append(Bytes{5, 252, 6, 254, 0, 9});
    // The 0 ends the report and is not part of the codes, and the 9 behind it is ignored. The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(Bytes(report.codes().begin(), report.codes().end()), (Bytes{5, 252, 6, 254}));
    QList<int> codes;
    // Reads two more times than there are codes: an exhausted report keeps returning 0.
    for (int i = 0; i < 6; ++i)
        codes << report.nextCode();
    QCOMPARE(codes, (QList<int>{5, 252, 6, 254, 0, 0}));
    report.clear();
    report.append(Bytes{0, 5});
    QCOMPARE(report.length(), 0);
    report.append(Bytes(1500, 7)); // no 0 at all
    QCOMPARE(report.length(), kReportBytes);
}

void TestModels::fileFromDisk()
{
    FileModel file;
    file.append(Bytes{1, 2, 3}, true);
    // One byte more than the buffer holds is refused, and the refusal must leave the three bytes
    // and the empty name as they were.
    QVERIFY(!file.load(QByteArray(kFileBufferBytes + 1, 'x'), "BIG.MAP"));
    QCOMPARE(file.size(), 3);
    QCOMPARE(file.name(), QByteArray());

    file.setNameAndSize(text("OLD.FU1|3^"));
    // Exactly the buffer's size is accepted. Loading also replaces the declared size, 3 until now,
    // with the real one.
    QVERIFY(file.load(QByteArray(kFileBufferBytes, 'm'), "CAL.MAP"));
    QCOMPARE(file.size(), kFileBufferBytes);
    QCOMPARE(file.declaredSize(), kFileBufferBytes);
    QCOMPARE(file.position(), 0);
    QCOMPARE(file.name(), QByteArray("CAL.MAP"));
    QCOMPARE(file.extension(), QByteArray("FU1")); // the extension stays as it was
    // Taking a chunk moves the position on by its length, from 0 to 246.
    QCOMPARE(file.takeChunk(246).size(), std::size_t(246));
    QCOMPARE(file.position(), 246);
}

// The models need no window, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
