// The queue of device messages to the window: a newer text, progress or data content
// replaces a waiting one for the same element, never across a list, a page change or a
// sent message, so the window ends up showing the same as without merging.
#include "session/PendingMessages.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace orbanex;

namespace {

// One step of a test sequence: a posted message, or a sent one (send serial > 0).
struct Step {
    DeviceMessage message;
    std::uint64_t sendSerial = 0;
    bool operator==(const Step &) const = default;
};
using Steps = std::vector<Step>;

Step text(int id, const QByteArray &value)
{
    return {{WM_DEV_TEXT, 0, 0, TextContent{id, value}}};
}

Step data(std::vector<DataText> texts)
{
    return {{WM_DEV_DATA, 0, 0, DataContent{std::move(texts)}}};
}

Step progress(int id, int position)
{
    return {{WM_DEV_PROGRESS, 0, 0, ProgressContent{id, 100, position}}};
}

Step list(int id)
{
    return {{WM_DEV_LIST, id, 0, ListContent{id, {"line"}}}};
}

Step page(int id)
{
    return {{WM_DEV_SHOW_PAGE, id, 0, {}}};
}

Step readback()
{
    return {{WM_DEV_READBACK, 1, 5, {}}, 1};
}

Step fileProgress(int position)
{
    return {{WM_DEV_FILE_PROGRESS, 100, position, {}}};
}

void push(PendingMessages &queue, const Step &step)
{
    if (step.sendSerial == 0)
        queue.post(step.message);
    else
        queue.send(step.message, step.sendSerial);
}

Steps drain(PendingMessages &queue)
{
    Steps taken;
    while (auto entry = queue.takeFirst())
        taken.push_back({entry->message, entry->sendSerial});
    return taken;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestPendingMessages : public QObject {
    Q_OBJECT
private slots:
    void merging_data();
    void merging();
    void floodOfValuesStaysBounded();
};

void TestPendingMessages::merging_data()
{
    QTest::addColumn<Steps>("pushed");
    QTest::addColumn<Steps>("waiting");

    QTest::newRow("a newer text for the same element replaces the older")
        << Steps{text(3, "a"), text(3, "b")} << Steps{text(3, "b")};
    QTest::newRow("texts for two elements both stay")
        << Steps{text(3, "a"), text(4, "b")} << Steps{text(3, "a"), text(4, "b")};
    QTest::newRow("the replacing text goes behind what came in between")
        << Steps{text(3, "a"), data({{3, "x"}}), text(3, "b")} << Steps{data({{3, "x"}}), text(3, "b")};
    QTest::newRow("progress by element") << Steps{progress(5, 1), progress(6, 1), progress(5, 2)}
                                         << Steps{progress(6, 1), progress(5, 2)};
    QTest::newRow("data loses only the indices the newer data sets")
        << Steps{data({{1, "a"}, {2, "b"}}), data({{2, "c"}})} << Steps{data({{1, "a"}}), data({{2, "c"}})};
    QTest::newRow("data wholly covered goes")
        << Steps{data({{1, "a"}}), data({{1, "b"}, {2, "c"}})} << Steps{data({{1, "b"}, {2, "c"}})};
    QTest::newRow("data that sets nothing goes when more data comes") << Steps{data({}), data({})} << Steps{data({})};
    QTest::newRow("a text and a progress of one element are different things")
        << Steps{text(5, "a"), progress(5, 1)} << Steps{text(5, "a"), progress(5, 1)};
    QTest::newRow("nothing merges across a list")
        << Steps{text(3, "a"), list(7), text(3, "b")} << Steps{text(3, "a"), list(7), text(3, "b")};
    QTest::newRow("lists are never merged") << Steps{list(7), list(7)} << Steps{list(7), list(7)};
    QTest::newRow("nothing merges across a page change")
        << Steps{data({{1, "a"}}), page(2), data({{1, "b"}})} << Steps{data({{1, "a"}}), page(2), data({{1, "b"}})};
    QTest::newRow("nothing merges across a sent message")
        << Steps{progress(3, 1), readback(), progress(3, 2)} << Steps{progress(3, 1), readback(), progress(3, 2)};
    QTest::newRow("file progress is never merged")
        << Steps{fileProgress(10), fileProgress(20)} << Steps{fileProgress(10), fileProgress(20)};
    QTest::newRow("merging goes on after the last barrier")
        << Steps{text(3, "a"), page(2), text(3, "b"), text(3, "c")} << Steps{text(3, "a"), page(2), text(3, "c")};
}

void TestPendingMessages::merging()
{
    QFETCH(Steps, pushed);
    QFETCH(Steps, waiting);
    PendingMessages queue;
    for (const Step &step : pushed)
        push(queue, step);
    QCOMPARE(drain(queue), waiting);
    QVERIFY(queue.empty());
}

void TestPendingMessages::floodOfValuesStaysBounded()
{
    // Values for every element and data index in random order, as a live page sends
    // them: the queue never holds more than one entry per element and index, and the
    // last value of each is the one left.
    PendingMessages queue;
    QRandomGenerator random(12345);
    std::map<int, QByteArray> lastData;
    std::map<int, QByteArray> lastText;
    for (int i = 0; i < 100000; ++i) {
        const int id = random.bounded(1, 201);
        const QByteArray value = QByteArray::number(i);
        if (random.bounded(2) == 0) {
            queue.post(data({{id, value}, {id % 200 + 1, value}}).message);
            lastData[id] = value;
            lastData[id % 200 + 1] = value;
        } else {
            queue.post(text(id, value).message);
            lastText[id] = value;
        }
        QVERIFY2(queue.size() <= 400, qPrintable(QString::number(queue.size())));
    }
    std::map<int, QByteArray> shownData;
    std::map<int, QByteArray> shownText;
    for (const Step &step : drain(queue)) {
        if (const auto *texts = std::get_if<DataContent>(&step.message.content)) {
            for (const DataText &set : texts->texts)
                shownData[set.index] = set.text;
        } else {
            const auto &content = std::get<TextContent>(step.message.content);
            shownText[content.elementId] = content.text;
        }
    }
    QCOMPARE(shownData, lastData);
    QCOMPARE(shownText, lastText);
}

QTEST_GUILESS_MAIN(TestPendingMessages)
#include "tst_pendingmessages.moc"
