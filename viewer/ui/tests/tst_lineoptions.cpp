// Protects the Line options window's keystroke rules (what is not part of a number is refused as it is typed), its
// swatches and their clicks, and the colour selection dialog's picks.
#include "logscope_ui/ccolorselect.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/dialogunits.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace logscope;

// Each test builds its own window or dialog. Palette entries count from 0, while
// CColorSelect::selection() and the colour picker's return value count from 1: entry 17 is
// reported as 18, and a selection of 0 means nothing was picked. A slot ending in _data supplies
// the rows for the test of the same name.
class TstLineOptions : public QObject {
    Q_OBJECT

private slots:
    void startsWithDefaultTexts();
    void keystrokes_data();
    void keystrokes();
    void clearedFocusedFieldChangesNothing();
    void swatchesAreLargeAndClearOfTheFields();
    void swatchClickSwapsColours();
    void everyEdgePixelOfASwatchPicksItsChannel_data();
    void everyEdgePixelOfASwatchPicksItsChannel();
    void clickOutsideSwatchesPicksNothing();
    void colourSelectionClicks_data();
    void colourSelectionClicks();
    void escapePicksNothing();
    void colourSelectionKeys_data();
    void colourSelectionKeys();
    void colourSelectionMarksHeldAndFocusedEntries();
};

void TstLineOptions::startsWithDefaultTexts()
{
    CLineOpt options;
    QCOMPARE(options.windowTitle(), QStringLiteral("Line options"));
    QCOMPARE(options.lowField(2)->text(), QStringLiteral("-2000"));
    QCOMPARE(options.highField(3)->text(), QStringLiteral("15"));
    // The field shows 15 and the bound is 15000: channel 3 is typed in units a thousand times
    // larger than those it is stored in.
    QCOMPARE(options.settings().highBound(3), 15000);
}

// Each accepted key counts as one recompute and a refused key as none. Bounds are in stored units:
// channel 3 multiplies the typed number by 1000, channel 10 by 10 and channel 0 by 1.
void TstLineOptions::keystrokes_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("highField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("recomputes");
    QTest::newRow("battery high 20 V") << 3 << true << "20"
                                       << "20" << 20000 << 2;
    // A lone minus is accepted as the start of a number but has no value yet, so the low bound
    // keeps its earlier -200.
    QTest::newRow("minus alone keeps the bound but redraws") << 10 << false << "-"
                                                             << "-" << -200 << 1;
    // The minus leaves the bound at -200, then -3 gives -30 and -30 gives -300.
    QTest::newRow("minus then digits") << 10 << false << "-30"
                                       << "-30" << -300 << 3;
    // All nine digits stay in the field, but the bound is read from the first eight.
    QTest::newRow("ninth character ignored") << 0 << true << "123456789"
                                             << "123456789" << 12345678 << 9;
    // The default 15 is selected when typing starts, and a refused letter does not delete the
    // selection, so text and bound survive.
    QTest::newRow("letters refused, the old text stays") << 3 << true << "abc"
                                                         << "15" << 15000 << 0;
    // 1 gives 1000, x is refused, and 2 extends the text to 12, hence 12000 after two recomputes.
    QTest::newRow("a letter between digits refused") << 3 << true << "1x2"
                                                     << "12" << 12000 << 2;
    // Without the point the digits join up: 2 gives 2000, then 25 gives 25000.
    QTest::newRow("a decimal point refused") << 3 << true << "2.5"
                                             << "25" << 25000 << 2;
    QTest::newRow("a second sign refused") << 10 << false << "--4"
                                           << "-4" << -40 << 2;
}

void TstLineOptions::keystrokes()
{
    QFETCH(int, channel);
    QFETCH(bool, highField);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, bound);
    QFETCH(int, recomputes);
    CLineOpt options;
    options.show();
    QLineEdit *field = highField ? options.highField(channel) : options.lowField(channel);
    field->setFocus();
    // With the old text selected, the first accepted key replaces it instead of adding to it. The
    // spy is made only afterwards, so it counts signals from typing alone.
    field->selectAll();
    QSignalSpy changes(&options, &CLineOpt::boundsChanged);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), shown);
    const LineSettings &lines = options.settings();
    QCOMPARE(highField ? lines.highBound(channel) : lines.lowBound(channel), bound);
    QCOMPARE(changes.size(), recomputes);
}

void TstLineOptions::clearedFocusedFieldChangesNothing()
{
    CLineOpt options;
    options.show();
    options.activateWindow();
    // The rule concerns a field that has the focus, and a field gets the focus only in an active
    // window, so the test waits for that.
    QVERIFY(QTest::qWaitForWindowActive(&options));
    QLineEdit *field = options.highField(1);
    field->setFocus();
    QSignalSpy changes(&options, &CLineOpt::boundsChanged);
    field->selectAll();
    // Deleting the text sends no signal and leaves the bound at 5000; the 3 typed next is read as
    // a fresh number.
    QTest::keyClick(field, Qt::Key_Delete);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(options.settings().highBound(1), 5000);
    QTest::keyClicks(field, QStringLiteral("3"));
    QCOMPARE(options.settings().highBound(1), 3);
}

void TstLineOptions::swatchesAreLargeAndClearOfTheFields()
{
    CLineOpt options;
    for (int k = 0; k < kChannelCount; ++k) {
        const QRect swatch = CLineOpt::swatchRect(k);
        QVERIFY2(swatch.width() >= 20 && swatch.height() >= 10, qPrintable(QString::number(k)));
        QVERIFY(options.rect().contains(swatch));
        QVERIFY(swatch.left() > options.highField(k)->geometry().right());
        // Within its row: level with the row's fields, apart from the next row's swatch.
        QVERIFY(
            options.highField(k)->geometry().contains(options.highField(k)->geometry().right(), swatch.center().y()));
        // The last row has no row below to compare with.
        if (k + 1 < kChannelCount)
            QVERIFY(swatch.bottom() < CLineOpt::swatchRect(k + 1).top());
    }
}

void TstLineOptions::swatchClickSwapsColours()
{
    CLineOpt options;
    int asked = 0;
    int held = -1;
    // The callback receives the entry the clicked channel holds and returns its pick counted from
    // 1, so 1 here means entry 0.
    options.setColourPicker([&asked, &held](QWidget *, int current) {
        ++asked;
        held = current;
        return 1; // the entry Road speed holds
    });
    QSignalSpy redraws(&options, &CLineOpt::appearanceChanged);
    const QRect engineSwatch = CLineOpt::swatchRect(1);
    QTest::mouseClick(&options, Qt::LeftButton, {}, engineSwatch.topLeft() + QPoint(2, 2));
    QCOMPARE(asked, 1);
    QCOMPARE(held, 1); // the selection opens on the entry Engine speed holds
    // Picking an entry that another channel holds trades the two: Engine speed goes from 1 to 0
    // and Road speed from 0 to 1.
    QCOMPARE(options.settings().colourIndex(1), 0);
    QCOMPARE(options.settings().colourIndex(0), 1);
    QCOMPARE(redraws.size(), 1);
    QCOMPARE(options.grab().toImage().pixel(engineSwatch.topLeft() + QPoint(1, 1)), qRgb(64, 128, 255));
}

void TstLineOptions::everyEdgePixelOfASwatchPicksItsChannel_data()
{
    QTest::addColumn<int>("channel");
    for (int k = 0; k < kChannelCount; ++k)
        QTest::addRow("%s", channelInfo(k).label) << k;
}

void TstLineOptions::everyEdgePixelOfASwatchPicksItsChannel()
{
    QFETCH(int, channel);
    CLineOpt options;
    options.show();
    // Taken once, before the clicks change the channel's colour, so the later pixel checks compare
    // with the colour drawn at the start.
    const QImage image = options.grab().toImage();
    const QRgb drawn = toColor(options.settings().colour(channel)).rgb();
    // Each pick alternates between entries 24 and 25, which no channel holds at start.
    int asked = 0;
    int lastEntry = -1;
    // The increment runs first, so the picks go 25, 24, 25 and so on. Each differs from the one
    // before, so a click that changed nothing would be noticed.
    options.setColourPicker([&](QWidget *, int) {
        lastEntry = 24 + ++asked % 2;
        return lastEntry + 1;
    });
    const QRect swatch = CLineOpt::swatchRect(channel);
    // Covers the swatch's border pixels and the ring one pixel outside; the interior is skipped
    // below. QRect::right() and bottom() are the last column and row inside, hence the + 1.
    for (int x = swatch.left() - 1; x <= swatch.right() + 1; ++x) {
        for (int y = swatch.top() - 1; y <= swatch.bottom() + 1; ++y) {
            const bool inside = swatch.contains(x, y);
            if (inside && x != swatch.left() && x != swatch.right() && y != swatch.top() && y != swatch.bottom())
                continue;
            const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
            // The comparison works both ways: border pixels must have the colour and outside
            // pixels must not.
            QVERIFY2((image.pixel(x, y) == drawn) == inside, qPrintable(where + QStringLiteral(" drawn")));
            const int before = asked;
            QTest::mouseClick(&options, Qt::LeftButton, {}, QPoint(x, y));
            QVERIFY2((asked == before + 1) == inside, qPrintable(where + QStringLiteral(" clicked")));
            if (inside)
                QCOMPARE(options.settings().colourIndex(channel), lastEntry);
        }
    }
}

void TstLineOptions::clickOutsideSwatchesPicksNothing()
{
    CLineOpt options;
    int asked = 0;
    options.setColourPicker([&asked](QWidget *, int) { return ++asked; });
    const QRect swatch = CLineOpt::swatchRect(0);
    // These points lie one pixel beyond the left, right and bottom edges, the nearest places that
    // must miss.
    for (QPoint at : {swatch.topLeft() - QPoint(1, 0), QPoint(swatch.right() + 1, swatch.top()),
                      QPoint(swatch.left(), swatch.bottom() + 1)})
        QTest::mouseClick(&options, Qt::LeftButton, {}, at);
    QCOMPARE(asked, 0);
}

void TstLineOptions::colourSelectionClicks_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("selection");
    QTest::addColumn<bool>("closed");
    QTest::newRow("first row, first swatch") << QPoint(10, 10) << 1 << true;
    // A row holds 14 swatches, so the fourth swatch of the second row is entry 14 + 3 = 17,
    // reported as 18.
    QTest::newRow("second row, fourth swatch") << QPoint(103, 40) << 18 << true;
    // Entry 13 is the last of the first row, reported as 14. The point is not on that entry's
    // swatch, so the test's pixel check leaves out x up to 8.
    QTest::newRow("left of the first swatch picks entry 13") << QPoint(2, 10) << 14 << true;
    QTest::newRow("between the rows stays open") << QPoint(10, 28) << 0 << false;
}

void TstLineOptions::colourSelectionClicks()
{
    QFETCH(QPoint, at);
    QFETCH(int, selection);
    QFETCH(bool, closed);
    CColorSelect dialog(paletteColours(), 0);
    dialog.show();
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, at);
    QCOMPARE(dialog.selection(), selection);
    QCOMPARE(dialog.isVisible(), !closed);
    // The swatch drawn under a hit shows the picked entry's colour.
    if (selection != 0 && at.x() > 8)
        QCOMPARE(QColor(dialog.grab().toImage().pixel(at)),
                 QColor(paletteColours()[size_t(selection - 1)].red, paletteColours()[size_t(selection - 1)].green,
                        paletteColours()[size_t(selection - 1)].blue));
}

void TstLineOptions::escapePicksNothing()
{
    CColorSelect dialog(paletteColours(), 0);
    dialog.show();
    // Escape leaves selection() at 0, which a caller can tell from picking entry 0, reported as 1.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.selection(), 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TstLineOptions::colourSelectionKeys_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("selection");
    QTest::newRow("Enter picks the held entry") << 5 << QList<int>{Qt::Key_Return} << 6;
    // 3 moves to 4 and 5, then down one row of 14 to 19, reported as 20.
    QTest::newRow("right twice, down, Space")
        << 3 << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space} << 20;
    // 14 starts the second row, so Left neither moves nor wraps back to 13.
    QTest::newRow("left stops at the first column") << 14 << QList<int>{Qt::Key_Left, Qt::Key_Enter} << 15;
    // 13 ends the first row and does not run on into 14.
    QTest::newRow("right stops at the last column") << 13 << QList<int>{Qt::Key_Right, Qt::Key_Return} << 14;
    QTest::newRow("down stops at the second row") << 20 << QList<int>{Qt::Key_Down, Qt::Key_Return} << 21;
    // 27 - 14 = 13 after the first Up; the second has no row to go to.
    QTest::newRow("up from the second row") << 27 << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Return} << 14;
}

void TstLineOptions::colourSelectionKeys()
{
    QFETCH(int, held);
    QFETCH(QList<int>, keys);
    QFETCH(int, selection);
    CColorSelect dialog(paletteColours(), held);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (int key : keys)
        QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(dialog.selection(), selection);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void TstLineOptions::colourSelectionMarksHeldAndFocusedEntries()
{
    // Entry 3 is held: framed inside its swatch, which is also the focus at first; moving the focus leaves the frame.
    CColorSelect dialog(paletteColours(), 3);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const auto colourOf = [](int entry) {
        const Rgb rgb = paletteColours()[size_t(entry)];
        return qRgb(rgb.red, rgb.green, rgb.blue);
    };
    // The frame covers the swatch's corner but not its centre, so the corner must differ from the
    // entry's colour and the centre must match it.
    const auto framed = [&](const QImage &image, int entry) {
        const QRect swatch = colourSwatchRect(entry);
        return image.pixel(swatch.topLeft()) != colourOf(entry) && image.pixel(swatch.center()) == colourOf(entry);
    };
    // The focus mark shows two pixels outside the swatch's corner, clear of the frame inside, so
    // one entry can carry both.
    const auto focused = [&](const QImage &image, int entry) {
        const QRect swatch = colourSwatchRect(entry);
        return image.pixel(swatch.topLeft() - QPoint(2, 2)) == dialog.palette().color(QPalette::Highlight).rgb();
    };
    QImage image = dialog.grab().toImage();
    for (int entry = 0; entry < kPaletteSize; ++entry) {
        QCOMPARE(framed(image, entry), entry == 3);
        QCOMPARE(focused(image, entry), entry == 3);
    }
    // Down moves the focus by one row of 14, from 3 to 17.
    QTest::keyClick(&dialog, Qt::Key_Down);
    image = dialog.grab().toImage();
    QVERIFY(framed(image, 3));
    QVERIFY(!focused(image, 3));
    QVERIFY(focused(image, 17));
    QVERIFY(!framed(image, 17));
}

QTEST_MAIN(TstLineOptions)
#include "tst_lineoptions.moc"
