// Value box: the caption split measured in the box's own caption font, the places of caption and value, and that only
// SetValue redraws.
#include "testing/PaintCounter.h"
#include "widgets/captionsplit.h"
#include "widgets/kirodraw.h"
#include "widgets/kiroshowbox.h"

#include <QFontMetrics>
#include <QImage>
#include <QtTest>

using namespace orbanex;

namespace {

const QColor CaptionColor{200, 200, 200};

bool hasColorIn(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

class TestKiroShowBox : public QObject {
    Q_OBJECT

private slots:
    void splitsAtLastSpaceThatFits_data();
    void splitsAtLastSpaceThatFits();
    void splitBoundariesFollowTheFontMetrics();
    void boxSplitsAtHalfItsWidth();
    void newBoxShowsPlaceholderTexts();
    void captionAtTopValueAtBottomRight();
    void wrappedCaptionSitsOnTheBottomLine();
    void onlySetValueRedraws();

private:
    static QFontMetrics captionMetrics() { return QFontMetrics(CKiroShowBox().smallFont()); }
};

void TestKiroShowBox::splitsAtLastSpaceThatFits_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("several spaces") << QStringLiteral("Engine coolant temperature sensor voltage");
    QTest::newRow("two words") << QStringLiteral("Turbocharger wastegate");
    QTest::newRow("double space") << QStringLiteral("Fuel  rail pressure demand value");
}

// Where the break falls depends on the font, so the expectation is stated as
// the rule: the first line is narrower than the wrap width, ends at a space,
// and taking the next word too would not be narrower.
void TestKiroShowBox::splitsAtLastSpaceThatFits()
{
    QFETCH(QString, caption);
    const QFontMetrics metrics = captionMetrics();
    const int wrap = 100;
    QVERIFY2(metrics.horizontalAdvance(caption) > wrap, "caption must be wider than the wrap width");

    const CaptionLines lines = splitCaption(caption, wrap, metrics);
    QVERIFY(!lines.line1.isEmpty());
    QCOMPARE(lines.line1 + QLatin1Char(' ') + lines.line2, caption);
    QVERIFY(metrics.horizontalAdvance(lines.line1) < wrap);
    for (qsizetype b = lines.line1.size() + 1; b < caption.size(); ++b) {
        if (caption.at(b) == QLatin1Char(' '))
            QVERIFY2(metrics.horizontalAdvance(caption.left(b)) >= wrap, qPrintable(caption.left(b)));
    }
}

void TestKiroShowBox::splitBoundariesFollowTheFontMetrics()
{
    const QFontMetrics metrics = captionMetrics();
    const QString caption = QStringLiteral("Boost pressure");
    const int whole = metrics.horizontalAdvance(caption);
    const int head = metrics.horizontalAdvance(QStringLiteral("Boost"));

    // A caption exactly as wide as the line stays whole on the first line.
    QCOMPARE(splitCaption(caption, whole, metrics), (CaptionLines{caption, {}}));
    // One pixel less and it breaks; the space is not drawn.
    QCOMPARE(splitCaption(caption, whole - 1, metrics),
             (CaptionLines{QStringLiteral("Boost"), QStringLiteral("pressure")}));
    // The part before the space must be narrower than the line, not as wide.
    QCOMPARE(splitCaption(caption, head + 1, metrics),
             (CaptionLines{QStringLiteral("Boost"), QStringLiteral("pressure")}));
    QCOMPARE(splitCaption(caption, head, metrics), (CaptionLines{{}, caption}));
    // No space after the first character: the whole caption on the bottom line.
    const QString word = QStringLiteral(" Turbochargerwastegate");
    QCOMPARE(splitCaption(word, metrics.horizontalAdvance(word) - 1, metrics), (CaptionLines{{}, word}));
}

void TestKiroShowBox::boxSplitsAtHalfItsWidth()
{
    CKiroShowBox box;
    box.resize(200, 50);
    const QString caption = QStringLiteral("Injector balance cylinder five trim");
    box.SetCaption(caption);
    box.grab();
    QCOMPARE(box.wrapWidth(), 100);
    QCOMPARE(box.captionLines(), splitCaption(caption, 100, QFontMetrics(box.smallFont())));

    box.resize(201, 50);
    box.grab();
    QCOMPARE(box.wrapWidth(), 100);
}

void TestKiroShowBox::newBoxShowsPlaceholderTexts()
{
    CKiroShowBox box;
    QCOMPARE(box.GetCaption(), QStringLiteral("Caption"));
    QCOMPARE(box.GetValue(), QStringLiteral("Value"));
    box.resize(200, 50);
    box.grab();
    QCOMPARE(box.captionLines(), (CaptionLines{QStringLiteral("Caption"), {}}));
}

void TestKiroShowBox::captionAtTopValueAtBottomRight()
{
    CKiroShowBox box;
    box.resize(200, 50);
    box.SetCaption(QStringLiteral("RPM"));
    box.SetValue(QStringLiteral("750"));
    const QImage image = box.grab().toImage();
    const QFontMetrics small(box.smallFont());
    const QFontMetrics big(box.bigFont());

    // Bevel: light top and right, dark bottom and left.
    QCOMPARE(image.pixelColor(100, 0), kiro::LightBevelColor);
    QCOMPARE(image.pixelColor(199, 25), kiro::LightBevelColor);
    QCOMPARE(image.pixelColor(100, 49), kiro::DarkBevelColor);
    QCOMPARE(image.pixelColor(0, 25), kiro::DarkBevelColor);

    // A short caption sits in the top line; the bottom-left stays black.
    QVERIFY(hasColorIn(image, QRect(2, 1, small.horizontalAdvance("RPM"), small.height()), CaptionColor));
    QVERIFY(!hasColorIn(image, QRect(1, 50 - 3 - small.height(), 98, small.height()), CaptionColor));

    // The value ends 2 pixels left of the right edge, in its cell above the bottom.
    const QRect valueCell(200 - 2 - big.horizontalAdvance("750"), 50 - big.height(), big.horizontalAdvance("750"),
                          big.height() - 1);
    QVERIFY(hasColorIn(image, valueCell, kiro::ValueColor));
    QVERIFY(!hasColorIn(image, QRect(198, 1, 1, 48), kiro::ValueColor));
    QVERIFY(!hasColorIn(image, QRect(1, 1, valueCell.left() - 1, 48), kiro::ValueColor));
}

void TestKiroShowBox::wrappedCaptionSitsOnTheBottomLine()
{
    CKiroShowBox box;
    box.resize(200, 50);
    box.SetCaption(QStringLiteral("Intake air temperature sensor"));
    box.SetValue(QString());
    const QImage image = box.grab().toImage();
    const QFontMetrics small(box.smallFont());
    const CaptionLines lines = box.captionLines();
    QVERIFY(!lines.line1.isEmpty() && !lines.line2.isEmpty());

    // The second line's text cell ends 3 pixels above the bottom edge.
    const int cellTop = 50 - 3 - small.height();
    QVERIFY(hasColorIn(image, QRect(2, cellTop, small.horizontalAdvance(lines.line2), small.height()), CaptionColor));
    for (int y = 50 - 3; y < 49; ++y)
        for (int x = 1; x < 199; ++x)
            QCOMPARE(image.pixelColor(x, y), QColor(0, 0, 0));
}

void TestKiroShowBox::onlySetValueRedraws()
{
    QWidget window;
    window.resize(300, 100);
    auto *box = new CKiroShowBox;
    box->Create(QRect(10, 10, 200, 50), &window, 2007);
    QCOMPARE(box->controlId(), 2007);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(box->captionLines().line1, QStringLiteral("Caption"));
    testsupport::PaintCounter counter(*box);

    box->SetCaption(QStringLiteral("Oil"));
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 0);
    QCOMPARE(box->captionLines().line1, QStringLiteral("Caption"));

    // SetValue draws before it returns, and the new caption comes along.
    box->SetValue(QStringLiteral("92"));
    QCOMPARE(counter.count, 1);
    QCOMPARE(box->captionLines().line1, QStringLiteral("Oil"));
    QCOMPARE(box->GetValue(), QStringLiteral("92"));
}

QTEST_MAIN(TestKiroShowBox)
#include "tst_kiroshowbox.moc"
