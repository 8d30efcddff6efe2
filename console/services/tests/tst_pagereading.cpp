// The read-back text answered to 'R' and the report text built for 'W', byte for byte.
#include "services/PageReading.h"
#include "session/ContentModels.h"

#include <QTest>

#include <vector>

using namespace orbanex;

namespace {

// One element of a page as FakePage parses it; value and caption stay empty when the layout gives
// none.
struct FakeElement {
    std::uint8_t id;
    char kind;
    bool control = true;
    QByteArray value;
    QByteArray caption;
};

// Elements are written "id kind[-] value[/caption]" separated by ';'; a '-' after
// the kind means the element has no control.
class FakePage final : public PageView {
public:
    explicit FakePage(const QByteArray &layout)
    {
        for (const QByteArray &part : layout.split(';')) {
            if (part.trimmed().isEmpty())
                continue;
            // Fields are split at single spaces, so a doubled space would put an empty field where
            // the kind is expected. A part needs at least an id and a kind, since both are read
            // without a check.
            const QList<QByteArray> fields = part.trimmed().split(' ');
            FakeElement element{std::uint8_t(fields[0].toInt()), fields[1][0], true, {}, {}};
            element.control = !fields[1].endsWith('-');
            if (fields.size() > 2) {
                // Texts may contain spaces, so the remaining fields are joined again before the
                // split at '/'. "6 s 850/Idle rpm" gives the value "850" and the caption "Idle
                // rpm".
                const QList<QByteArray> texts = fields.mid(2).join(' ').split('/');
                element.value = texts[0];
                // Gives an empty caption when there is no '/', where texts[1] would be out of
                // range.
                element.caption = texts.value(1);
            }
            m_elements.push_back(element);
        }
    }
    int elementCount() const override { return int(m_elements.size()); }
    std::uint8_t elementId(int index) const override { return m_elements[std::size_t(index)].id; }
    // The layout letter is itself the enum value, so it is cast without a lookup.
    ElementKind elementKind(int index) const override { return ElementKind(m_elements[std::size_t(index)].kind); }
    bool hasControl(int index) const override { return m_elements[std::size_t(index)].control; }
    QByteArray value(int index) const override { return m_elements[std::size_t(index)].value; }
    QByteArray caption(int index) const override { return m_elements[std::size_t(index)].caption; }

private:
    std::vector<FakeElement> m_elements;
};

// Copies by explicit size, so the text needs no terminator and a zero byte would not cut it short.
QByteArray bytesOf(std::span<const std::uint8_t> span)
{
    return QByteArray(reinterpret_cast<const char *>(span.data()), qsizetype(span.size()));
}

} // namespace

class TestPageReading : public QObject {
    Q_OBJECT

private slots:
    // Elements with ids from first to last give one text each, ordered by id, joined with '|' and
    // closed by '^'. A kind without a readable value still keeps its place: the label in the first
    // row makes "12|^". When no text is taken, the '^' is missing too.
    void readback_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("edit 12 and a label") << QByteArray("3 e 12; 4 t LABEL") << 3 << 4 << 64 << QByteArray("12|^");
        QTest::newRow("no elements with those ids") << QByteArray("1 e 12") << 3 << 4 << 64 << QByteArray();
        QTest::newRow("every input kind")
            << QByteArray("1 c ON/Mode; 2 e AB; 3 l LINE; 4 s 12.5/Volts; 5 x TEXT; 6 p 7; 7 b KEY") << 1 << 7 << 64
            << QByteArray("ON|AB|LINE|12.5|||^");
        // Only the value is read back; the caption C does not appear.
        QTest::newRow("two elements share an id") << QByteArray("2 e A; 2 s B/C") << 2 << 2 << 64 << QByteArray("A|B^");
        QTest::newRow("no control reads empty") << QByteArray("1 e- 99; 2 e 5") << 1 << 2 << 64 << QByteArray("|5^");
        QTest::newRow("order follows the ids, not the page")
            << QByteArray("2 e B; 1 e A") << 1 << 2 << 64 << QByteArray("A|B^");
        QTest::newRow("shared ids keep page order among other ids")
            << QByteArray("3 e C; 2 e B; 1 e A; 2 e D; 3 e E") << 1 << 3 << 64 << QByteArray("A|B|D|C|E^");
        QTest::newRow("ids outside the range are left out")
            << QByteArray("0 e Z; 1 e A; 9 e Y; 2 e B") << 1 << 2 << 64 << QByteArray("A|B^");
        QTest::newRow("first above last gives nothing") << QByteArray("1 e A; 2 e B") << 2 << 1 << 64 << QByteArray();
        // Limit 12: a text is taken while length + text < 7.
        QTest::newRow("a text that does not fit is left out, later ones may fit")
            << QByteArray("1 e ABCD; 2 e EFGHIJ; 3 e K") << 1 << 3 << 12 << QByteArray("ABCD|K^");
        // 0 + 7 is not below 7, so the only text is dropped and no '^' is written either. The next
        // row has 0 + 6, which fits.
        QTest::newRow("exactly at the limit is left out") << QByteArray("1 e ABCDEFG") << 1 << 1 << 12 << QByteArray();
        QTest::newRow("one below the limit fits") << QByteArray("1 e ABCDEF") << 1 << 1 << 12 << QByteArray("ABCDEF^");
    }
    void readback()
    {
        QFETCH(QByteArray, layout);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, limit);
        DataModel data;
        data.setReadbackLimit(limit);
        // Earlier text that setReadback must replace; if it were kept, it would show up in the
        // comparison.
        data.appendReadback("stale");
        data.setReadback(readbackValues(FakePage(layout), first, last));
        QTEST(bytesOf(data.readback()), "expected");
    }

    // A code is either an element id or a separator: FC writes ": ", FD a space and FE a line end.
    // In the first row 05 gives "ENGINE", FC ": ", 06 the caption and value "Idle rpm: 850", and
    // FE the line end.
    void report_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("hadCodes");
        QTest::newRow("label, value box, line end")
            << QByteArray("5 t ENGINE; 6 s 850/Idle rpm") << QByteArray("\x05\xFC\x06\xFE", 4)
            << QByteArray("ENGINE: Idle rpm: 850\r\n") << true;
        QTest::newRow("first byte 0 makes no report")
            << QByteArray("5 t ENGINE") << QByteArray() << QByteArray() << false;
        QTest::newRow("space and separators")
            << QByteArray("1 e AB; 2 x CD") << QByteArray("\x01\xFD\x02\xFC", 4) << QByteArray("AB CD: ") << true;
        QTest::newRow("choice box with its label")
            << QByteArray("9 c OFF/Fan") << QByteArray("\x09", 1) << QByteArray("Fan: OFF") << true;
        // Only the list line adds text; id 8 is not on the page, and the kinds p and b add
        // nothing.
        QTest::newRow("list line, unknown id, other kinds")
            << QByteArray("3 l SECOND; 4 p 50; 7 b KEY") << QByteArray("\x03\x08\x04\x07", 4) << QByteArray("SECOND")
            << true;
        QTest::newRow("first element with the id only")
            << QByteArray("2 t FIRST; 2 t SECOND") << QByteArray("\x02", 1) << QByteArray("FIRST") << true;
        // The explicit length matters here: without it QByteArray would stop at the 0 and the
        // second 05 would never reach buildReport.
        QTest::newRow("a 0 ends the codes")
            << QByteArray("5 t ENGINE") << QByteArray("\x05\x00\x05", 3) << QByteArray("ENGINE") << true;
        // The element adds nothing, but the FE after it still writes its line end.
        QTest::newRow("element without control adds nothing")
            << QByteArray("2 t- GONE") << QByteArray("\x02\xFE", 2) << QByteArray("\r\n") << true;
    }
    void report()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QByteArray, codes);
        const Report report = buildReport(FakePage(layout), codes);
        QTEST(report.text, "expected");
        QTEST(report.hadCodes, "hadCodes");
    }
};

QTEST_GUILESS_MAIN(TestPageReading)
#include "tst_pagereading.moc"
