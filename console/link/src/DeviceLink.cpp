#include "link/DeviceLink.h"

#include "LinkLog.h"

#include "safefile/TargetFolder.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace orbanex {

DeviceLink::DeviceLink(FrameHandler &handler, std::unique_ptr<SerialPort> port)
    : m_handler(handler), m_port(std::move(port))
{
}

DeviceLink::~DeviceLink()
{
    ClosePort();
}

bool DeviceLink::OpenPort(int number)
{
    const std::string path = comDevicePath(number);
    if (path.empty()) {
        ClosePort();
        m_openError = SystemError::fromCode(EINVAL);
        qCInfo(lcLink) << "No serial port for COM" << number;
        return false;
    }
    return OpenDevice(path);
}

bool DeviceLink::OpenDevice(const std::string &path)
{
    ClosePort();
    m_deviceGone = false;
    if (m_port->open(path)) {
        m_openError = {};
        qCInfo(lcLink) << "Opened" << path.c_str();
        return true;
    }
    m_openError = m_port->error();
    qCInfo(lcLink).noquote() << QStringLiteral("Cannot open %1: %2 (errno %3)")
                                    .arg(QString::fromStdString(path), m_openError.text,
                                         QString::number(m_openError.code));
    return false;
}

void DeviceLink::StartReader()
{
    if (m_reader.joinable())
        StopReader();
    m_handler.readerStarting();
    m_stopEvent.reset();
    m_readerRunning = true;
    m_reader = std::thread([this] { ReaderLoop(); });
    qCInfo(lcLink) << "Reader started";
}

void DeviceLink::StopReader()
{
    if (m_reader.joinable()) {
        if (std::this_thread::get_id() == m_reader.get_id()) {
            m_stopEvent.set(); // cannot wait for itself; the loop ends after this step
            return;
        }
        m_stopEvent.set();
        m_port->cancelWaits();
        m_handler.readerStopping();
        m_reader.join();
        m_reader = {};
        m_port->resumeWaits();
    }
    m_linkAlive = false;
}

int DeviceLink::ClosePort()
{
    StopReader();
    if (!m_port->isOpen())
        return 1;
    if (!m_port->close()) {
        qCWarning(lcLink) << "Closing the port failed";
        return 0;
    }
    qCInfo(lcLink) << "Port closed";
    return 1;
}

void DeviceLink::ReaderLoop()
{
    for (;;) {
        if (m_stopEvent.wait(std::chrono::milliseconds(0)))
            break;
        int result = 0;
        {
            std::lock_guard lock(m_sessionLock);
            result = PollStep();
        }
        if (result == 0 || m_deviceGone.load())
            break;
        HandOverToWaiters();
        m_handler.betweenSteps();
    }
    m_readerRunning = false;
    qCInfo(lcLink) << "Reader stopped";
}

void DeviceLink::HandOverToWaiters()
{
    std::unique_lock lock(m_handOverMutex);
    if (m_lockWaiters == 0)
        return;
    // Every waiter leaves lockSession within its own bounded wait, having had the lock
    // or not, so this wait ends too; the bound only guards against a waiter that never
    // comes back (a stopped thread).
    const std::uint64_t grants = m_lockGrants;
    m_handOver.wait_for(lock, kTraceOpenLockWait, [&] { return m_lockWaiters == 0 || m_lockGrants != grants; });
}

std::unique_lock<std::timed_mutex> DeviceLink::lockSession(std::chrono::milliseconds wait)
{
    {
        std::lock_guard count(m_handOverMutex);
        ++m_lockWaiters;
    }
    std::unique_lock lock(m_sessionLock, wait);
    {
        std::lock_guard count(m_handOverMutex);
        --m_lockWaiters;
        if (lock.owns_lock())
            ++m_lockGrants;
    }
    m_handOver.notify_all();
    return lock;
}

PollResult DeviceLink::PollOnce()
{
    // Looked at before the lock too: the reader thread itself must not try a lock it holds.
    if (m_readerRunning.load())
        return PollResult::Refused;
    std::unique_lock lock(m_sessionLock, std::try_to_lock);
    // A reader started after this point waits for the lock before its first step.
    if (!lock.owns_lock() || m_readerRunning.load())
        return PollResult::Refused;
    return PollStep() == 0 ? PollResult::NoPort : PollResult::Stepped;
}

int DeviceLink::PollStep()
{
    if (!m_port->isOpen())
        return 0;
    if (!ReadFrame()) {
        // A device the system took away answers no more reads: the link is lost now,
        // not after the failed reads a silent line is allowed.
        if (m_port->deviceGone()) {
            if (!m_deviceGone.exchange(true))
                qCInfo(lcLink) << "Link lost: the system reports the device gone";
            m_linkAlive = false;
            return 1;
        }
        const int failed = m_failCount.load();
        if (failed < INT_MAX)
            m_failCount = failed + 1;
        if (m_failCount.load() > kFailedReadsTolerated && m_linkAlive.exchange(false))
            qCInfo(lcLink) << "Link lost:" << m_failCount.load() << "frame reads failed in a row";
        return 1;
    }
    if (!m_linkAlive.exchange(true))
        qCInfo(lcLink) << "Link up: a good frame arrived";
    StepContext step(*this);
    m_handler.HandleHello(step);
    if (m_handler.isSessionStarted()) {
        m_handler.Dispatch(step);
        WriteFrame(m_reply.replyCommand, m_reply.replyFlag, m_reply.data());
        TraceExchange();
    }
    m_failCount = 0;
    return 1;
}

bool DeviceLink::ReadFrame()
{
    if (!m_port->isOpen())
        return false;
    return readFrame(*m_port, m_rx) == FrameError::None;
}

bool DeviceLink::WriteFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data)
{
    FrameBytes frame{};
    const int size = encodeFrame(command, flag, data, frame);
    if (size == 0)
        return false;
    m_txSum = frame[std::size_t(size - 1)];
    return m_port->write({frame.data(), std::size_t(size)});
}

TraceOpenResult DeviceLink::OpenTrace(const QString &path)
{
    const auto lock = lockSession(kTraceOpenLockWait);
    if (!lock.owns_lock()) {
        qCInfo(lcLink) << "Trace not opened: the session stayed busy for" << kTraceOpenLockWait.count() << "ms";
        return TraceOpenResult::LockNotHad;
    }
    if (m_traceFile)
        return TraceOpenResult::Opened;
    const auto notCreated = [&](const QString &reason) {
        m_traceError = reason;
        qCInfo(lcLink).noquote() << "Trace file" << path << "not created:" << reason;
        return TraceOpenResult::FileNotCreated;
    };
    // Opened in its folder without following a link, and without waiting: a pipe
    // or a device would hold this thread, and the reader with it, until someone
    // reads at the other end.
    QString refusal;
    const int fd = safefile::openTruncated(path, refusal);
    if (fd < 0)
        return notCreated(refusal);
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: each record goes to the file in the write that carries it.
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notCreated(file->errorString());
    }
    m_traceFile = std::move(file);
    m_traceWriteFailed = false;
    qCInfo(lcLink).noquote() << "Tracing to" << path;
    return TraceOpenResult::Opened;
}

bool DeviceLink::CloseTrace()
{
    const auto lock = lockSession(kTraceCloseLockWait);
    if (!lock.owns_lock()) {
        qCInfo(lcLink) << "Trace not closed: the session stayed busy for" << kTraceCloseLockWait.count() << "ms";
        return false;
    }
    if (m_traceFile)
        qCInfo(lcLink).noquote() << "Trace closed:" << m_traceFile->fileName();
    m_traceFile.reset();
    return true;
}

void DeviceLink::TraceExchange()
{
    if (!m_traceFile)
        return;
    // One write per record, pushed out at once so a trace survives a crash. A failed
    // write does not stop the session; it is logged once per trace file.
    formatTraceRecord(m_traceRecord, m_rx, m_reply, m_txSum);
    const bool written = m_traceFile->write(m_traceRecord) == m_traceRecord.size();
    if (!written && !m_traceWriteFailed) {
        m_traceWriteFailed = true;
        qCWarning(lcLink).noquote() << "Trace file" << m_traceFile->fileName()
                                    << "not written:" << m_traceFile->errorString();
    }
}

} // namespace orbanex
