// Protects the colour of text drawn in a channel's colour on the black ground: dark palette entries are lightened
// until they reach a contrast of 4.5, bright ones are kept as they are.
#include "logscope_core/channeltable.h"

#include <QTest>

using namespace logscope;

class TstReadableColours : public QObject {
    Q_OBJECT

private slots:
    void lightenedUntilReadable_data();
    void lightenedUntilReadable();
    void everyPaletteEntryReads();
};

void TstReadableColours::lightenedUntilReadable_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("keptAsItIs");
    QTest::newRow("blue (air inlet pressure)") << 11 << false;
    QTest::newRow("purple (engine speed)") << 1 << false;
    QTest::newRow("dark blue") << 25 << false;
    QTest::newRow("dark red (power balance 5)") << 21 << false;
    QTest::newRow("black, the ground itself") << 27 << false;
    QTest::newRow("yellow") << 8 << true;
    QTest::newRow("light blue (road speed)") << 0 << true;
}

void TstReadableColours::lightenedUntilReadable()
{
    QFETCH(int, entry);
    QFETCH(bool, keptAsItIs);
    const Rgb colour = paletteColours()[size_t(entry)];
    const Rgb readable = readableOnBlack(colour);
    QVERIFY(contrastOnBlack(readable) >= 4.5);
    QCOMPARE(readable == colour, keptAsItIs);
    // Lightened, a colour keeps its hue: no component falls.
    QVERIFY(readable.red >= colour.red && readable.green >= colour.green && readable.blue >= colour.blue);
}

void TstReadableColours::everyPaletteEntryReads()
{
    QCOMPARE(contrastOnBlack({255, 255, 255}), 21.0);
    QCOMPARE(contrastOnBlack({0, 0, 0}), 1.0);
    for (const Rgb &colour : paletteColours())
        QVERIFY(contrastOnBlack(readableOnBlack(colour)) >= 4.5);
}

QTEST_GUILESS_MAIN(TstReadableColours)
#include "tst_readablecolours.moc"
