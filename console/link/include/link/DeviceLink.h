#pragma once

#include "link/FrameCodec.h"
#include "link/SerialPort.h"
#include "link/StopEvent.h"
#include "link/TraceRecord.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace orbanex {

// The protocol half of the session, called by PollStep on the reader thread with
// sessionLock held.
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    // Every good frame, first; may answer the opening frame itself with WriteFrame.
    virtual void HandleHello() = 0;
    virtual bool isSessionStarted() const = 0;
    // Acts on the frame and leaves the reply in the link's reply fields.
    virtual void Dispatch() = 0;
    // StopReader is about to wait for the reader: anything the reader waits on that the
    // stopping thread itself would have to serve (a sent device event) must give up.
    virtual void readerStopping() {}
    // StartReader is about to start a reader.
    virtual void readerStarting() {}
};

// How long the window thread waits for sessionLock before it drops its action.
inline constexpr std::chrono::milliseconds kKeyLockWait{1000};
inline constexpr std::chrono::milliseconds kTraceCloseLockWait{2000};
inline constexpr std::chrono::milliseconds kTraceOpenLockWait{5000};
// The unit counts as lost after this many failed frame reads in a row, plus one.
inline constexpr int kFailedReadsTolerated = 100;

// The link half of the device session: the port, the reader thread with its poll
// step, the frame fields, the reply fields and the traffic trace.
class DeviceLink {
public:
    explicit DeviceLink(std::unique_ptr<SerialPort> port = makeTermiosPort());
    virtual ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    // Opens /dev/ttyS(n-1) for COM n. A port already open is closed first.
    bool OpenPort(int number);
    bool OpenDevice(const std::string &path);
    // The system's message text of the last failed open.
    std::string openErrorText() const { return m_openError; }

    void StartReader();
    // Stops the reader and waits for it (at most one per-byte timeout); clears linkAlive.
    // Never call it on the reader thread.
    void StopReader();
    // StopReader, then closes the port. 1 when the close succeeded or no port was open.
    int ClosePort();
    bool IsLinkAlive() const { return m_linkAlive.load(); }
    int failCount() const { return m_failCount.load(); }
    bool isPortOpen() const { return m_port->isOpen(); }
    bool isReaderRunning() const { return m_readerRunning.load(); }

    // One cycle of the reader: read a frame, hand it to the protocol half, answer it.
    // 0 when no port is open, else 1.
    int PollStep();
    bool ReadFrame();
    // Sends one frame; data beyond 246 bytes is refused (false, nothing sent).
    bool WriteFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data);

    // Window-thread side of sessionLock: waits at most `wait`; the returned lock does
    // not own the mutex when the wait ran out. The reader lets a waiter in between steps.
    std::unique_lock<std::timed_mutex> lockSession(std::chrono::milliseconds wait);
    std::timed_mutex &sessionLock() { return m_sessionLock; }

    // Trace: OpenTrace/CloseTrace take sessionLock with their bounded waits and return
    // false when the lock could not be had (nothing changed then).
    bool OpenTrace(const QString &path);
    bool CloseTrace();
    bool isTracing() const { return m_traceFile != nullptr; }
    // Why the last OpenTrace could not create its file.
    QString traceErrorText() const { return m_traceError; }
    void TraceExchange();

    const ReceivedFrame &received() const { return m_rx; }
    std::uint8_t txSum() const { return m_txSum; }

protected:
    void setFrameHandler(FrameHandler *handler) { m_handler = handler; }
    ReplyFrame &reply() { return m_reply; }
    const ReplyFrame &reply() const { return m_reply; }
    SerialPort &port() { return *m_port; }

private:
    void ReaderLoop();

    std::unique_ptr<SerialPort> m_port;
    FrameHandler *m_handler = nullptr;
    std::string m_openError;

    std::thread m_reader;
    std::atomic<bool> m_readerRunning{false};
    StopEvent m_stopEvent;
    std::timed_mutex m_sessionLock;
    std::atomic<int> m_lockWaiters{0};
    std::atomic<bool> m_linkAlive{false};
    std::atomic<int> m_failCount{0};

    ReceivedFrame m_rx;
    ReplyFrame m_reply;
    std::uint8_t m_txSum = 0;
    std::unique_ptr<QFile> m_traceFile;
    QString m_traceError;
};

} // namespace orbanex
