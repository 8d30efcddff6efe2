// Protects the legend's entries: the visible channels only, in channel order, each with its colour and its value
// written as the values panel writes it.
#include "logscope_core/legend.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "samplefixture.h"

#include <QTest>

using namespace logscope;

class TstLegend : public QObject {
    Q_OBJECT

private slots:
    void visibleChannelsWithTheirValues();
    void oneValuePerLog();
};

void TstLegend::visibleChannelsWithTheirValues()
{
    LineSettings lines;
    const NumberFormat format;
    std::vector<LegendEntry> entries = legendEntries(kFixtureSamples[0], lines, format);
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].name, QStringLiteral("Road speed"));
    QCOMPARE(entries[0].values, std::vector<QString>{QStringLiteral("42")});
    QCOMPARE(entries[0].colour, (Rgb{64, 128, 255}));
    QCOMPARE(entries[1].name, QStringLiteral("Engine speed"));

    lines.setVisible(0, false);
    lines.setVisible(12, true);
    lines.setVisible(3, true);
    lines.applyColourPick(12, 26);
    entries = legendEntries(kFixtureSamples[0], lines, format);
    QCOMPARE(entries.size(), size_t(3));
    QCOMPARE(entries[0].name, QStringLiteral("Engine speed"));
    QCOMPARE(entries[1].name, QStringLiteral("Battery voltage"));
    // Rounded to the channel's resolution, without the float noise of the panel's format.
    QCOMPARE(entries[1].values, std::vector<QString>{QStringLiteral("12.345")});
    QCOMPARE(entries[2].name, QStringLiteral("Coolant temp."));
    QCOMPARE(entries[2].values, std::vector<QString>{QStringLiteral("-273.2")});
    QCOMPARE(entries[2].colour, (Rgb{0, 0, 128})); // palette entry 25
}

void TstLegend::oneValuePerLog()
{
    const LineSettings lines;
    const NumberFormat format;
    // The second log has no sample at the cursor: its column stays empty, the others keep their values.
    const std::vector<LegendEntry> entries =
        legendEntries({&kFixtureSamples[0], nullptr, &kFixtureSamples[1]}, lines, format);
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].values,
             (std::vector<QString>{QStringLiteral("42"), QString(), QString::number(kFixtureSamples[1][0])}));
}

QTEST_GUILESS_MAIN(TstLegend)
#include "tst_legend.moc"
