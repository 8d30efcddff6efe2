// Protects the values panel's text (names, integer and single-precision values, separator) and the time label.
#include "logscope_core/numberformat.h"
#include "logscope_core/valuestext.h"
#include "samplefixture.h"

#include <QTest>

class TstValuesText : public QObject {
    Q_OBJECT

private slots:
    void panelTextByteForByte_data();
    void panelTextByteForByte();
    void panelUsesUserSeparatorOnceSwitched();
    void unknownLocaleKeepsThePoint();
    void timeLabel_data();
    void timeLabel();
};

void TstValuesText::panelTextByteForByte_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("mixed values") << 0
                                  << QByteArray("Road speed       = 42\r\n"
                                                "Engine speed     = 850\r\n"
                                                "Idle speed err.  = -15\r\n"
                                                "Battery voltage  = 12.345000\r\n"
                                                "Pot trottle 1    = 0.500000\r\n"
                                                "Pot trottle 2    = 4.500000\r\n"
                                                "Pot trottle 3    = 0.000000\r\n"
                                                "Pot supply       = 5.000000\r\n"
                                                "Ambient pressure = 101.300003\r\n"
                                                "Air flow         = 3276.699951\r\n"
                                                "Air inlet temp.  = 21.500000\r\n"
                                                "Air inlet press. = 102.500000\r\n"
                                                "Coolant temp.    = -273.200012\r\n"
                                                "Fuel temp.       = 40.000000\r\n"
                                                "EGR modulator    = 12.340000\r\n"
                                                "EGR inlet        = -0.010000\r\n"
                                                "Turbo Wastegate  = 2.500000\r\n"
                                                "Power balance 1  = -25\r\n"
                                                "Power balance 2  = 0\r\n"
                                                "Power balance 3  = 3\r\n"
                                                "Power balance 4  = 25\r\n"
                                                "Power balance 5  = -32768\r\n");
    QTest::newRow("empty log") << 1
                               << QByteArray("Road speed       = 0\r\n"
                                             "Engine speed     = 0\r\n"
                                             "Idle speed err.  = 0\r\n"
                                             "Battery voltage  = 0.000000\r\n"
                                             "Pot trottle 1    = 0.000000\r\n"
                                             "Pot trottle 2    = 0.000000\r\n"
                                             "Pot trottle 3    = 0.000000\r\n"
                                             "Pot supply       = 0.000000\r\n"
                                             "Ambient pressure = 0.000000\r\n"
                                             "Air flow         = 0.000000\r\n"
                                             "Air inlet temp.  = 0.000000\r\n"
                                             "Air inlet press. = 0.000000\r\n"
                                             "Coolant temp.    = 0.000000\r\n"
                                             "Fuel temp.       = 0.000000\r\n"
                                             "EGR modulator    = 0.000000\r\n"
                                             "EGR inlet        = 0.000000\r\n"
                                             "Turbo Wastegate  = 0.000000\r\n"
                                             "Power balance 1  = 0\r\n"
                                             "Power balance 2  = 0\r\n"
                                             "Power balance 3  = 0\r\n"
                                             "Power balance 4  = 0\r\n"
                                             "Power balance 5  = 0\r\n");
    QTest::newRow("extremes") << 2
                              << QByteArray("Road speed       = 255\r\n"
                                            "Engine speed     = -32768\r\n"
                                            "Idle speed err.  = 32767\r\n"
                                            "Battery voltage  = -0.001000\r\n"
                                            "Pot trottle 1    = -32.768002\r\n"
                                            "Pot trottle 2    = 32.766998\r\n"
                                            "Pot trottle 3    = 0.001000\r\n"
                                            "Pot supply       = 0.999000\r\n"
                                            "Ambient pressure = -1.000000\r\n"
                                            "Air flow         = -3276.800049\r\n"
                                            "Air inlet temp.  = -273.200012\r\n"
                                            "Air inlet press. = 0.010000\r\n"
                                            "Coolant temp.    = 0.500000\r\n"
                                            "Fuel temp.       = -0.500000\r\n"
                                            "EGR modulator    = -123.449997\r\n"
                                            "EGR inlet        = 327.670013\r\n"
                                            "Turbo Wastegate  = 1.000000\r\n"
                                            "Power balance 1  = -32768\r\n"
                                            "Power balance 2  = 32767\r\n"
                                            "Power balance 3  = -1\r\n"
                                            "Power balance 4  = 1\r\n"
                                            "Power balance 5  = 0\r\n");
}

void TstValuesText::panelTextByteForByte()
{
    QFETCH(int, sample);
    QFETCH(QByteArray, text);
    const NumberFormat format;
    QCOMPARE(valuesPanelText(kFixtureSamples[size_t(sample)], format), text);
}

void TstValuesText::panelUsesUserSeparatorOnceSwitched()
{
    if (!localeInstalled(QStringLiteral("de_DE.utf8")))
        QSKIP("the de_DE.UTF-8 locale is not installed (./dev installs it)");
    NumberFormat format;
    {
        const LocaleEnvironment german("de_DE.UTF-8");
        QCOMPARE(valuesPanelText(kFixtureSamples[0], format).count(','), 0); // not before the switch
        format.switchToUserLocale();
    }
    // The switch lasts: it no longer depends on the environment. Every value
    // carries the comma; the names keep their dots.
    QByteArray expected;
    for (QByteArray line : valuesPanelText(kFixtureSamples[0], NumberFormat()).split('\n')) {
        const qsizetype value = line.indexOf(" = ");
        if (value >= 0)
            line = line.left(value) + line.mid(value).replace('.', ',');
        expected += line + '\n';
    }
    expected.chop(1);
    QCOMPARE(valuesPanelText(kFixtureSamples[0], format), expected);
    QVERIFY(expected.contains("Battery voltage  = 12,345000\r\n"));
}

void TstValuesText::unknownLocaleKeepsThePoint()
{
    NumberFormat format;
    {
        const LocaleEnvironment bogus("xx_NOWHERE.UTF-8");
        format.switchToUserLocale();
    }
    QCOMPARE(format.decimalPoint(), QByteArray("."));
    QVERIFY(valuesPanelText(kFixtureSamples[0], format).contains("= 12.345000\r\n"));
}

void TstValuesText::timeLabel_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 1 << "Time = 00:00:01";
    QTest::newRow("zero") << 0 << "Time = 00:00:00";
    QTest::newRow("one of each") << 3661 << "Time = 01:01:01";
    QTest::newRow("last second of a day") << 86399 << "Time = 23:59:59";
    QTest::newRow("hours past two digits") << 360000 << "Time = 100:00:00";
}

void TstValuesText::timeLabel()
{
    QFETCH(int, cursor);
    QFETCH(QString, text);
    QCOMPARE(timeLabelText(cursor), text);
}

QTEST_GUILESS_MAIN(TstValuesText)
#include "tst_valuestext.moc"
