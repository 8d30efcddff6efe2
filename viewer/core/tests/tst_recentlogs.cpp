// Protects the order and length of the list of recent logs.
#include "logscope_core/recentlogs.h"

#include <QTest>

using namespace logscope;

// Each row holds the list before, the log opened and the list expected after, and the test
// compares the whole list that withRecentLog returns, so order, length and repeats are checked at
// once. The opened log goes to the front, leaves its former place, and five entries at most
// remain.
class TstRecentLogs : public QObject {
    Q_OBJECT

private slots:
    void openedLogComesFirst_data();
    void openedLogComesFirst();
};

void TstRecentLogs::openedLogComesFirst_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first log") << QStringList() << "/a.fu1" << QStringList{"/a.fu1"};
    QTest::newRow("new log on top") << QStringList{"/a.fu1", "/b.fu1"} << "/c.fu1"
                                    << QStringList{"/c.fu1", "/a.fu1", "/b.fu1"};
    QTest::newRow("reopened log moves up, once")
        << QStringList{"/a.fu1", "/b.fu1", "/c.fu1"} << "/c.fu1" << QStringList{"/c.fu1", "/a.fu1", "/b.fu1"};
    // Five logs and a new one make six, so "/5" at the end goes.
    QTest::newRow("the oldest of five drops off")
        << QStringList{"/1", "/2", "/3", "/4", "/5"} << "/6" << QStringList{"/6", "/1", "/2", "/3", "/4"};
    // No entry is added here, so "/4" must survive.
    QTest::newRow("reopening one of five keeps all five")
        << QStringList{"/1", "/2", "/3", "/4", "/5"} << "/5" << QStringList{"/5", "/1", "/2", "/3", "/4"};
}

void TstRecentLogs::openedLogComesFirst()
{
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    QCOMPARE(withRecentLog(before, opened), after);
}

QTEST_GUILESS_MAIN(TstRecentLogs)
#include "tst_recentlogs.moc"
