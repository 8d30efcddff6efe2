// The request table, the close rule of 'Z' and the key bytes the console reports for automatic and transport keys.
#include "services/ServiceRules.h"

#include <QTest>

using namespace orbanex;

Q_DECLARE_METATYPE(orbanex::RequestSlot)

class TestServiceRules : public QObject {
    Q_OBJECT

private slots:
    void requestRows_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<RequestSlot>("slot");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("other");
        QTest::newRow("y question") << 'y' << RequestSlot::MessageBox << true << 1 << 3 << 4;
        QTest::newRow("k notice") << 'k' << RequestSlot::MessageBox << true << 2 << 2 << 4;
        QTest::newRow("q source") << 'q' << RequestSlot::MessageBox << true << 6 << 3 << 4;
        QTest::newRow("t text") << 't' << RequestSlot::MessageBox << false << 3 << 0 << 0;
        QTest::newRow("w work") << 'w' << RequestSlot::MessageBox << false << 4 << 0 << 0;
        QTest::newRow("p progress") << 'p' << RequestSlot::MessageBox << false << 5 << 0 << 0;
        QTest::newRow("l list") << 'l' << RequestSlot::ListWindow << true << 0 << 2 << 4;
        QTest::newRow("n text entry") << 'n' << RequestSlot::TextWindow << true << 0 << 2 << 4;
        QTest::newRow("o open") << 'o' << RequestSlot::FileDialog << true << 0 << 2 << 4;
        QTest::newRow("s save") << 's' << RequestSlot::FileDialog << true << 0 << 2 << 4;
        QTest::newRow("a pad") << 'a' << RequestSlot::TransportPad << false << 0 << 0 << 0;
    }
    void requestRows()
    {
        QFETCH(char, letter);
        const std::optional<RequestRule> rule = requestRule(letter);
        QVERIFY(rule);
        QTEST(rule->slot, "slot");
        QTEST(rule->modal, "modal");
        QTEST(rule->boxKind, "kind");
        QTEST(int(rule->acceptedState), "accepted");
        QTEST(int(rule->otherState), "other");
    }

    void unknownLettersDoNothing_data()
    {
        QTest::addColumn<int>("letter");
        QTest::newRow("upper Y") << int('Y');
        QTest::newRow("x") << int('x');
        QTest::newRow("zero") << 0;
        QTest::newRow("255") << 255;
    }
    void unknownLettersDoNothing()
    {
        QFETCH(int, letter);
        QVERIFY(!requestRule(letter));
    }

    void closePlans_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("pad");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("cancelList");
        QTest::addColumn<bool>("cancelText");
        QTest::newRow("work box closes") << 'w' << true << false << false << false << true << false << false;
        QTest::newRow("text box closes") << 't' << true << false << false << false << true << false << false;
        QTest::newRow("progress box closes") << 'p' << true << false << false << true << true << false << false;
        QTest::newRow("question stays") << 'y' << true << false << false << false << false << false << false;
        QTest::newRow("notice after work box stays") << 'k' << true << false << false << false << false << false << false;
        QTest::newRow("source choice stays") << 'q' << true << false << false << false << false << false << false;
        QTest::newRow("list cancelled") << 'l' << false << true << false << false << false << true << false;
        QTest::newRow("list before text") << 'n' << false << true << true << false << false << true << false;
        QTest::newRow("text cancelled") << 'n' << false << false << true << false << false << false << true;
        QTest::newRow("box blocks the list") << 'l' << true << true << false << false << false << false << false;
        QTest::newRow("nothing open") << 'a' << false << false << false << true << false << false << false;
    }
    void closePlans()
    {
        QFETCH(char, letter);
        QFETCH(bool, box);
        QFETCH(bool, list);
        QFETCH(bool, text);
        QFETCH(bool, pad);
        const ClosePlan plan = closePlan(letter, box, list, text, pad);
        QTEST(plan.destroyMessageBox, "closeBox");
        QTEST(plan.cancelListWindow, "cancelList");
        QTEST(plan.cancelTextWindow, "cancelText");
        QCOMPARE(plan.destroyTransportPad, pad);
    }

    void keyBytes_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("auto key FF FF 01 reads 1") << false << 0x000001 << QByteArray("\xFF\xFF\x01", 3);
        QTest::newRow("auto key 1 2 3") << false << 0x010203 << QByteArray("\x01\x02\x03", 3);
        QTest::newRow("auto key middle zero") << false << 0x0A000B << QByteArray("\x0A\xFF\x0B", 3);
        QTest::newRow("transport >>") << true << 4 << QByteArray("\xFE\x04\xFF", 3);
        QTest::newRow("transport START") << true << 7 << QByteArray("\xFE\x07\xFF", 3);
        QTest::newRow("transport ESC") << true << 9 << QByteArray("\xFE\x09\xFF", 3);
        QTest::newRow("transport STOP empties") << true << 255 << QByteArray("\xFF\xFF\xFF", 3);
    }
    void keyBytes()
    {
        QFETCH(bool, transport);
        QFETCH(int, code);
        const std::array<std::uint8_t, 3> bytes = transport ? transportKeyBytes(code) : autoKeyBytes(std::uint32_t(code));
        QTEST(QByteArray(reinterpret_cast<const char *>(bytes.data()), 3), "bytes");
    }
};

QTEST_GUILESS_MAIN(TestServiceRules)
#include "tst_servicerules.moc"
