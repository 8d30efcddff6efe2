// The list window's rows under appends of any size: the newest lines up to the number it keeps, one notice row above
// them counting the lines dropped, and each row answering with the number the unit gave its line.
#include "services/ListWindowRows.h"
#include "session/ListWindowLines.h"

#include <QTest>

using namespace orbanex;

namespace {

// One append: how many lines the unit sent, and how many of the ones before them the
// queue had dropped already.
struct Append {
    qsizetype lines = 0;
    qint64 droppedBefore = 0;
};
using Appends = QList<Append>;

} // namespace

Q_DECLARE_METATYPE(Appends)

class TestListWindowRows : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheAppends_data();
    void rowsFollowTheAppends();
};

void TestListWindowRows::rowsFollowTheAppends_data()
{
    QTest::addColumn<Appends>("appends");
    QTest::addColumn<qint64>("dropped");

    QTest::newRow("nothing") << Appends{} << qint64(0);
    QTest::newRow("a few lines are all kept") << Appends{{100}, {3}} << qint64(0);
    QTest::newRow("exactly as many as kept") << Appends{{kListWindowLines - 1}, {1}} << qint64(0);
    QTest::newRow("the oldest line goes for one more") << Appends{{kListWindowLines}, {1}} << qint64(1);
    QTest::newRow("appends past the limit again and again")
        << Appends{{60000}, {60000}, {100}, {100}} << qint64(2 * 60000 + 200 - kListWindowLines);
    QTest::newRow("one append larger than kept") << Appends{{kListWindowLines + 500}} << qint64(500);
    QTest::newRow("lines the queue dropped take every shown line with them")
        << Appends{{10}, {kListWindowLines, 50}} << qint64(60);
}

void TestListWindowRows::rowsFollowTheAppends()
{
    QFETCH(Appends, appends);
    QFETCH(qint64, dropped);
    // The rows as the window changes them, and every line the unit sent, each line's
    // text its number.
    ListWindowRows rows;
    QStringList shown;
    qint64 sent = 0;
    for (const Append &append : appends) {
        sent += append.droppedBefore;
        ListContent list{0, {}, append.droppedBefore};
        for (qsizetype i = 0; i < append.lines; ++i)
            list.lines << QByteArray::number(++sent);
        if (rows.dropped() > 0)
            shown.removeFirst(); // the notice row
        const ListWindowRows::Change change = rows.add(list);
        shown.remove(0, change.removeRows);
        for (const QByteArray &line : change.append)
            shown << QString::fromLatin1(line);
        if (!change.notice.isEmpty())
            shown.prepend(change.notice);
    }

    QCOMPARE(rows.dropped(), dropped);
    const qsizetype noticeRows = dropped > 0 ? 1 : 0;
    QCOMPARE(shown.size(), qsizetype(sent - dropped) + noticeRows);
    QVERIFY(shown.size() <= kListWindowLines + 1);
    if (dropped > 0)
        QCOMPARE(shown.constFirst(), ListWindowRows::noticeText(dropped));
    // The newest lines, in order, each chosen by its own number.
    for (qsizetype row = noticeRows + 1; row <= shown.size(); ++row) {
        const qint64 number = dropped + row - noticeRows;
        QCOMPARE(shown[row - 1], QString::number(number));
        QCOMPARE(rows.lineNumber(row), number);
    }
    QCOMPARE(rows.lineNumber(0), qint64(0));
    QCOMPARE(rows.lineNumber(noticeRows), qint64(0));
    QCOMPARE(rows.lineNumber(shown.size() + 1), qint64(0));
}

QTEST_GUILESS_MAIN(TestListWindowRows)
#include "tst_listwindowrows.moc"
