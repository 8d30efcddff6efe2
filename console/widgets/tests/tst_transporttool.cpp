// The transport pad: its ten keys report their codes, its bar sits under them, and nothing but its owner closes it.
#include "widgets/CTransportTool.h"
#include "widgets/kiroprogress.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace orbanex;

// Each test declares the owner before the pad, so the pad is destroyed first and leaves its
// parent. The other way round, the owner would delete a child that lives on the stack.
class TestTransportTool : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests and moves the QStandardPaths locations to test directories,
    // away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void keys_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("code");
        QTest::addColumn<QRect>("pixels");
        // The keys run from left to right in one row. The arrow keys of a group touch, as "<<<"
        // ends at 63 + 32 = 95 where "<<" begins, while START ends at 59 and leaves a gap of 4.
        QTest::newRow("START") << "START" << 7 << QRect(14, 31, 45, 42);
        QTest::newRow("<<<") << "<<<" << 3 << QRect(63, 31, 32, 42);
        QTest::newRow("<<") << "<<" << 1 << QRect(95, 31, 27, 42);
        QTest::newRow("<") << "<" << 2 << QRect(122, 31, 27, 42);
        QTest::newRow("STOP") << "STOP" << 255 << QRect(152, 31, 45, 42);
        QTest::newRow(">") << ">" << 5 << QRect(201, 31, 27, 42);
        QTest::newRow(">>") << ">>" << 4 << QRect(228, 31, 27, 42);
        QTest::newRow(">>>") << ">>>" << 6 << QRect(255, 31, 30, 42);
        QTest::newRow("END") << "END" << 8 << QRect(288, 31, 45, 42);
        QTest::newRow("ESC") << "ESC" << 9 << QRect(350, 31, 45, 42);
    }
    void keys()
    {
        QFETCH(QString, caption);
        QFETCH(int, code);
        QWidget owner;
        CTransportTool pad(&owner);
        QSignalSpy keys(&pad, &CTransportTool::transportKey);
        pad.show();
        QPushButton *button = pad.keyButton(caption);
        QVERIFY(button);
        // Compares with the "pixels" column of the current row; the rectangle is relative to the
        // button's parent widget.
        QTEST(button->geometry(), "pixels");
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(keys.size(), 1);
        // The first argument of the first signal, cast to int because the table holds plain
        // numbers.
        QCOMPARE(int(keys[0][0].value<TransportKey>()), code);
    }

    void barAndSize()
    {
        QWidget owner;
        CTransportTool pad(&owner);
        // The bar's rectangle follows from this size: left 10, top 109 - 35 = 74, width 411 - 12 -
        // 10 = 389 and height 35 - 10 = 25.
        QCOMPARE(pad.size(), QSize(411, 109));
        // (c.left + 10, c.bottom - 35) to (c.right - 12, c.bottom - 10), right and bottom exclusive.
        QCOMPARE(pad.progressBar()->geometry(), QRect(10, 74, 389, 25));
        // The pad is never shown here, so isVisible() would be false; isVisibleTo() tells whether
        // the bar would appear with it.
        QVERIFY(pad.progressBar()->isVisibleTo(&pad));
        QVERIFY(!pad.closeButton());
    }

    // In an ordinary QDialog Escape rejects and Return presses the default button, so both the
    // pad's visibility and the absence of key signals are checked.
    void enterAndEscapeKeepItOpen()
    {
        QWidget owner;
        CTransportTool pad(&owner);
        QSignalSpy keys(&pad, &CTransportTool::transportKey);
        pad.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QTest::keyClick(&pad, Qt::Key_Escape);
        QTest::keyClick(&pad, Qt::Key_Return);
        QVERIFY(pad.isVisible());
        QCOMPARE(keys.size(), 0);
    }
};

QTEST_MAIN(TestTransportTool)
#include "tst_transporttool.moc"
