/*
 * Links the signals of LiveValues to a CsvRecording that exists only while a recording runs, so
 * m_recording doubles as the running state. Page starts become blocks and value updates become
 * rows, while a timer syncs in between. Any failed write or sync ends in fail(), which stops the
 * recording.
 */
#include "live/ValueRecorder.h"

#include "live/LiveValues.h"

#include <QLocale>

namespace orbanex::live {

namespace {

// Half the second a line may wait before it is on disk.
constexpr int kSyncInterval = 500;

} // namespace

ValueRecorder::ValueRecorder(const LiveValues &values) : m_values(values)
{
    m_syncTimer.setInterval(kSyncInterval);
    connect(&m_syncTimer, &QTimer::timeout, this, &ValueRecorder::sync);
    connect(&values, &LiveValues::pageStarted, this, [this] {
        if (running())
            startBlock();
    });
    connect(&values, &LiveValues::valuesUpdated, this, [this](qint64 milliseconds) {
        if (running())
            writeRow(milliseconds);
    });
}

ValueRecorder::~ValueRecorder() = default;

bool ValueRecorder::start(const QString &path, const QString &folder)
{
    // A recording still running is closed first, with its own stateChanged, even if the new file
    // then cannot be made.
    stop();
    m_failure.clear();
    // Numbers are written as the user's locale writes them, as the log viewer's export does.
    auto created = CsvRecording::create(path, folder, QLocale::system().decimalPoint());
    if (auto *reason = std::get_if<QString>(&created)) {
        m_failure = *reason;
        emit stateChanged();
        return false;
    }
    m_recording = std::move(std::get<std::unique_ptr<CsvRecording>>(created));
    m_path = m_recording->path();
    m_start = m_values.now();
    m_syncTimer.start();
    // This may fail and already stop the recording, which is why the result below is running() and
    // not simply true.
    startBlock();
    emit stateChanged();
    return running();
}

void ValueRecorder::stop()
{
    if (!m_recording)
        return;
    m_syncTimer.stop();
    // Destroying the recording syncs and closes its file.
    m_recording.reset();
    emit stateChanged();
}

qint64 ValueRecorder::duration() const
{
    return running() ? m_values.now() - m_start : 0;
}

void ValueRecorder::startBlock()
{
    const std::vector<ValueBoxColumn> &boxes = m_values.page().boxes();
    // A page without value boxes gets no block, and no rows either, since valuesUpdated comes only
    // when a box was set.
    if (boxes.empty())
        return;
    QByteArrayList captions;
    for (const ValueBoxColumn &box : boxes)
        captions << box.caption;
    if (!m_recording->startBlock(captions))
        fail();
}

void ValueRecorder::writeRow(qint64 milliseconds)
{
    // Both times come from the clock of LiveValues, so the difference is the time since start().
    if (!m_recording->writeRow(milliseconds - m_start, m_values.page().numbers()))
        fail();
}

void ValueRecorder::sync()
{
    if (m_recording && !m_recording->sync())
        fail();
}

void ValueRecorder::fail()
{
    // The reason must be copied before stop(), which destroys the recording that holds it.
    m_failure = m_recording->failure();
    stop();
}

} // namespace orbanex::live
