#pragma once

#include "live/CsvRecording.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace orbanex::live {

class LiveValues;

// Records every update of the value boxes the console shows to a CSV file, from
// start() until stop() or until a write fails; what was written is on disk
// within a second. A recording started on a page writes that page's block at once.
class ValueRecorder : public QObject {
    Q_OBJECT
public:
    explicit ValueRecorder(const LiveValues &values);
    ~ValueRecorder() override;

    // Starts recording to path, made in folder (see CsvRecording). False, with the
    // reason in failure(), when the file could not be made.
    bool start(const QString &path, const QString &folder);
    void stop();

    bool running() const { return m_recording != nullptr; }
    QString path() const { return m_path; }
    // Milliseconds since the recording began; 0 when none runs.
    qint64 duration() const;
    // Why the last recording stopped on its own or could not start; empty otherwise.
    const QString &failure() const { return m_failure; }

signals:
    // Started, stopped, or stopped by a failure.
    void stateChanged();

private:
    void startBlock();
    void writeRow(qint64 milliseconds);
    void sync();
    void fail();

    const LiveValues &m_values;
    std::unique_ptr<CsvRecording> m_recording;
    QString m_path;
    QString m_failure;
    qint64 m_start = 0;
    QTimer m_syncTimer;
};

} // namespace orbanex::live
