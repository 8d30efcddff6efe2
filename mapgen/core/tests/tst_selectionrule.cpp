// The selection rule: what the window shows for each list row, including the fallbacks for unknown letters.
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/SelectionRule.h"

#include <QTest>

using namespace mapforge;

// Feeds list-row texts to applySelectionRule and compares the details it returns with expected
// values written out by hand. Two data-driven tests share the same columns and the same comparison
// helper: one covers names found in the catalogue, the other texts that match no entry. Together
// they separate two sources of information: vehicle, gearbox and market are still expected from
// the letters of an unlisted name, while part number, date and entry index are there only when the
// whole name is listed.
class TestSelectionRule : public QObject {
    Q_OBJECT

private slots:
    void showsCatalogueEntry_data();
    void showsCatalogueEntry();
    void fallsBackForUnknownLetters_data();
    void fallsBackForUnknownLetters();
};

namespace {

// Uses the name both as the row's tag and as the rowText under test, so a failure report shows
// which entry broke. The arguments come in a different order from the columns: part number and
// date are passed early but streamed last.
void addRow(const char *name, const char *partNumber, const char *date, const char *vehicle, const char *gearBox,
            const char *market)
{
    // The order of these values must match addColumns. All columns are strings, so two swapped
    // values would not be caught by type, only by a failing comparison.
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(vehicle) << QString::fromLatin1(gearBox)
                        << QString::fromLatin1(market) << QString::fromLatin1(partNumber) << QString::fromLatin1(date);
}

// Must run before the first row is added, since Qt Test checks each streamed value against the
// declared columns. Both data functions call it, which lets checkDetails fetch the same names in
// either test.
void addColumns()
{
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("gearBox");
    QTest::addColumn<QString>("market");
    QTest::addColumn<QString>("partNumber");
    QTest::addColumn<QString>("date");
}

// Fetches the expected values from the current data row itself, so it works only while a test slot
// with these columns is running. A failed comparison is recorded but returns from this helper
// alone; the calling slot carries on with its own checks.
void checkDetails(const SelectionDetails &details)
{
    QFETCH(QString, vehicle);
    QFETCH(QString, gearBox);
    QFETCH(QString, market);
    QFETCH(QString, partNumber);
    QFETCH(QString, date);
    QCOMPARE(details.vehicle, vehicle);
    QCOMPARE(details.gearBox, gearBox);
    QCOMPARE(details.market, market);
    QCOMPARE(details.partNumber, partNumber);
    QCOMPARE(details.date, date);
}

} // namespace

// Every catalogue entry, in catalogue order, as the window must show it.
void TestSelectionRule::showsCatalogueEntry_data()
{
    // The expected values are spelled out instead of being read from the catalogue, so an
    // accidental change to a catalogue entry or to the rule shows up as a failing row. A new
    // catalogue entry gets its own row here.
    addColumns();
    // Reading the name by position: v as second letter goes with MANUAL, d as third with DISCO and
    // e as fifth with EUROPE.
    addRow("svdxe003-svtnp003", "NNN000120", "25-05-2001", "DISCO", "MANUAL", "EUROPE");
    // After the third letter l the fourth decides the vehicle: n goes with DEF-90, and o in the
    // next row with DEF-110.
    addRow("svlne004-svtnp003", "NNN000120", "25-06-2001", "DEF-90", "MANUAL", "EUROPE");
    addRow("svloe002-svtnp003", "NNN000120", "25-06-2001", "DEF-110", "MANUAL", "EUROPE");
    addRow("svlnr002-svtnp003", "NNN000120", "25-06-2001", "DEF-90", "MANUAL", "REST OF THE WORLD");
    addRow("svlor002-svtnp003", "NNN000120", "25-06-2001", "DEF-110", "MANUAL", "REST OF THE WORLD");
    addRow("svdxe004-svtnp003", "NNN000120", "22-06-2001", "DISCO", "MANUAL", "EUROPE");
    // The second letter w goes with AUTO, where v goes with MANUAL.
    addRow("swdxe004-swtnp004", "NNN000130", "22-06-2001", "DISCO", "AUTO", "EUROPE");
    addRow("svdxr002-svtnp003", "NNN000120", "22-06-2001", "DISCO", "MANUAL", "REST OF THE WORLD");
    addRow("swdxr002-swtnp004", "NNN000130", "22-06-2001", "DISCO", "AUTO", "REST OF THE WORLD");
    addRow("swdxk001-swtnp004", "NNN000130", "25-06-2001", "DISCO", "AUTO", "KOREA");
    // A listed entry can still have no known vehicle: names with h or r as third letter expect
    // UNKNOWN. The gearbox follows the second letter all the same, t here for MANUAL and u two
    // rows further down for AUTO.
    addRow("sthle022-sttlp009", "NNN000120", "20-09-2001", "UNKNOWN", "MANUAL", "EUROPE");
    addRow("sthde021-sttdp009", "NNN000120", "20-09-2001", "UNKNOWN", "MANUAL", "EUROPE");
    addRow("suhde036-sutdp012", "NNN000130", "20-09-2001", "UNKNOWN", "AUTO", "EUROPE");
    addRow("suhdr009-sutzp004", "NNN000130", "20-09-2001", "UNKNOWN", "AUTO", "REST OF THE WORLD");
    addRow("sthdr009-sttdp009", "NNN000120", "20-09-2001", "UNKNOWN", "MANUAL", "REST OF THE WORLD");
    addRow("surdk004-sutzp004", "NNN000130", "20-09-2001", "UNKNOWN", "AUTO", "KOREA");
    addRow("svloj002-svtnp003", "NNN000120", "22-12-2002", "DEF-110", "MANUAL", "JAPAN");
    addRow("svdxe008-svtnp006", "NNN500020", "19-11-2002", "DISCO", "MANUAL", "EUROPE");
    addRow("swdxe007-swtnp006", "NNN500030", "07-02-2002", "DISCO", "AUTO", "EUROPE");
    addRow("svdxe006-svtnp003", "NNN000120", "07-02-2002", "DISCO", "MANUAL", "EUROPE");
    addRow("swdxe007-swtnp004", "NNN000130", "07-02-2002", "DISCO", "AUTO", "EUROPE");
    addRow("svdxr005-svtnp003", "NNN000120", "07-02-2002", "DISCO", "MANUAL", "REST OF THE WORLD");
    addRow("swdxr004-swtnp004", "NNN000130", "07-02-2002", "DISCO", "AUTO", "REST OF THE WORLD");
    addRow("swdxk003-swtnp004", "NNN000130", "07-02-2002", "DISCO", "AUTO", "KOREA");
    addRow("svlne006-svtnp003", "NNN000120", "07-02-2002", "DEF-90", "MANUAL", "EUROPE");
    addRow("svloe004-svtnp003", "NNN000120", "07-02-2002", "DEF-110", "MANUAL", "EUROPE");
    addRow("svlnr004-svtnp003", "NNN000120", "07-02-2002", "DEF-90", "MANUAL", "REST OF THE WORLD");
    addRow("svlor004-svtnp003", "NNN000120", "07-02-2002", "DEF-110", "MANUAL", "REST OF THE WORLD");
    // The letter g gives the market fallback although the entry is listed. The part number also
    // shows that the main-image code does not settle it: svtnp006 has NNN500250 here but NNN500020
    // with svdxe008.
    addRow("svdxg003-svtnp006", "NNN500250", "19-11-2002", "DISCO", "MANUAL", "UNCKNOWN");
    // The variant svdxe008 also appears with svtnp006, under another part number and date, so both
    // values belong to the full name and not to its first half.
    addRow("svdxe008-svtnp005", "NNN000120", "17-06-2002", "DISCO", "MANUAL", "EUROPE");
    addRow("svdxr007-svtnp005", "NNN000120", "17-06-2002", "DISCO", "MANUAL", "REST OF THE WORLD");
    addRow("svlne007-svtnp005", "NNN000120", "17-06-2002", "DEF-90", "MANUAL", "EUROPE");
    addRow("svloe005-svtnp005", "NNN000120", "17-06-2002", "DEF-110", "MANUAL", "EUROPE");
    addRow("svlnr005-svtnp005", "NNN000120", "17-06-2002", "DEF-90", "MANUAL", "REST OF THE WORLD");
    addRow("svlor005-svtnp005", "NNN000120", "17-06-2002", "DEF-110", "MANUAL", "REST OF THE WORLD");
    addRow("svdxr007-svtnp006", "NNN500020", "17-11-2002", "DISCO", "MANUAL", "REST OF THE WORLD");
    addRow("swdxr004-swtnp006", "NNN500030", "19-11-2002", "DISCO", "AUTO", "REST OF THE WORLD");
    addRow("swdxk003-swtnp006", "NNN500030", "19-11-2002", "DISCO", "AUTO", "KOREA");
    addRow("sthde021-sttdp010", "NNN500020", "17-11-2002", "UNKNOWN", "MANUAL", "EUROPE");
    addRow("suhde036-sutdp014", "NNN500030", "17-11-2002", "UNKNOWN", "AUTO", "EUROPE");
    addRow("suhdr009-sutzp005", "NNN500030", "17-11-2002", "UNKNOWN", "AUTO", "REST OF THE WORLD");
    addRow("sthdr009-sttdp010", "NNN500020", "17-11-2002", "UNKNOWN", "MANUAL", "REST OF THE WORLD");
    addRow("surdk004-sutzp005", "NNN500030", "17-11-2002", "UNKNOWN", "AUTO", "KOREA");
    addRow("svlne007-svtnp006", "NNN500020", "19-11-2002", "DEF-90", "MANUAL", "EUROPE");
    addRow("svloe005-svtnp006", "NNN500020", "19-11-2002", "DEF-110", "MANUAL", "EUROPE");
    addRow("svlnr005-svtnp006", "NNN500020", "19-11-2002", "DEF-90", "MANUAL", "REST OF THE WORLD");
    addRow("svlor005-svtnp006", "NNN500020", "19-11-2002", "DEF-110", "MANUAL", "REST OF THE WORLD");
    addRow("svloj002-svtnp006", "NNN500020", "17-11-2002", "DEF-110", "MANUAL", "JAPAN");
    addRow("sthle022-sttlp010", "NNN500020", "17-11-2002", "UNKNOWN", "MANUAL", "EUROPE");
}

void TestSelectionRule::showsCatalogueEntry()
{
    QFETCH(QString, rowText);
    const SelectionDetails details = applySelectionRule(rowText);
    checkDetails(details);
    QCOMPARE(details.entryName, rowText);
    // The code starts after eight characters and the hyphen: svdxe003-svtnp003 gives svtnp003.
    QCOMPARE(details.mainImageCode, rowText.mid(9));
    // Checked before the index is dereferenced below; a failure here ends the slot.
    QVERIFY(details.entryIndex.has_value());
    QCOMPARE(QString::fromLatin1(MapCatalogue::entries().at(*details.entryIndex).name), rowText);
}

void TestSelectionRule::fallsBackForUnknownLetters_data()
{
    addColumns();
    // Rows are added directly because the tag describes the case and differs from the text under
    // test. The market fallback is spelled differently from the one for vehicle and gearbox, and
    // both are compared exactly.
    QTest::newRow("every letter unknown") << "sxxxx000-svtnp003"
                                          << "UNKNOWN"
                                          << "UNKNOWN"
                                          << "UNCKNOWN" << QString() << QString();
    // The letter l alone names no vehicle; without n or o after it the result is UNKNOWN, while
    // gearbox and market are still read.
    QTest::newRow("l with unknown wheelbase") << "svlxe001-svtnp003"
                                              << "UNKNOWN"
                                              << "MANUAL"
                                              << "EUROPE" << QString() << QString();
    QTest::newRow("upper case is not a code letter") << "SVDXE003-SVTNP003"
                                                     << "UNKNOWN"
                                                     << "UNKNOWN"
                                                     << "UNCKNOWN" << QString() << QString();
    // Both halves occur in the catalogue, but not as this pair, so the letters are decoded while
    // part number and date stay empty.
    QTest::newRow("known variant with other main image") << "svdxe003-svtnp006"
                                                         << "DISCO"
                                                         << "MANUAL"
                                                         << "EUROPE" << QString() << QString();
    // Only the second letter exists here, so the gearbox is found and the missing positions must
    // count as unknown letters.
    QTest::newRow("short text") << "sv"
                                << "UNKNOWN"
                                << "MANUAL"
                                << "UNCKNOWN" << QString() << QString();
    QTest::newRow("empty text") << ""
                                << "UNKNOWN"
                                << "UNKNOWN"
                                << "UNCKNOWN" << QString() << QString();
}

void TestSelectionRule::fallsBackForUnknownLetters()
{
    QFETCH(QString, rowText);
    const SelectionDetails details = applySelectionRule(rowText);
    checkDetails(details);
    // Even a text whose letters are all understood must not point at a catalogue entry.
    QVERIFY(!details.entryIndex.has_value());
}

QTEST_GUILESS_MAIN(TestSelectionRule)
#include "tst_selectionrule.moc"
