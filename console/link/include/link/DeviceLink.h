#pragma once

#include "link/FrameCodec.h"
#include "link/SerialPort.h"
#include "link/StopEvent.h"
#include "link/TraceRecord.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace orbanex {

class DeviceLink;

// What the protocol half may touch of the link during one poll step: the frame just
// received, the reply the link sends when the handler is done, and a writer for a frame
// sent out of turn (the answer to the opening frame). Only the link makes one, on the
// thread running the step and with sessionLock held, and it lives for that step only.
class StepContext {
public:
    StepContext(const StepContext &) = delete;
    StepContext &operator=(const StepContext &) = delete;

    const ReceivedFrame &received() const;
    ReplyFrame &reply();
    // Sends one frame now; data beyond 246 bytes is refused (false, nothing sent).
    bool writeFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data);

private:
    friend class DeviceLink;
    explicit StepContext(DeviceLink &link) : m_link(link) {}
    DeviceLink &m_link;
};

// The protocol half of the session, called by the poll step (on the reader thread, or
// on the thread of PollOnce) with sessionLock held.
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    // Every good frame, first; may answer the opening frame itself with step.writeFrame.
    virtual void HandleHello(StepContext &step) = 0;
    virtual bool isSessionStarted() const = 0;
    // Acts on the frame and leaves the reply in step.reply(); the link sends it.
    virtual void Dispatch(StepContext &step) = 0;
    // StopReader is about to wait for the reader: anything the reader waits on that the
    // stopping thread itself would have to serve (a sent device event) must give up.
    virtual void readerStopping() {}
    // StartReader is about to start a reader.
    virtual void readerStarting() {}
    // The reader thread between two poll steps, sessionLock not held: may wait until
    // whoever receives the steps' output can take more. Must return once readerStopping
    // has been called.
    virtual void betweenSteps() {}
};

// How long the window thread waits for sessionLock before it drops its action.
inline constexpr std::chrono::milliseconds kKeyLockWait{1000};
inline constexpr std::chrono::milliseconds kTraceCloseLockWait{2000};
inline constexpr std::chrono::milliseconds kTraceOpenLockWait{5000};
// The unit counts as lost after this many failed frame reads in a row, plus one.
inline constexpr int kFailedReadsTolerated = 100;

// What PollOnce did.
enum class PollResult {
    Stepped, // one poll step ran: a frame was read and answered, or the read failed
    NoPort,  // no port is open; nothing was read
    Refused, // the reader thread runs, or another thread holds sessionLock: nothing ran
};

// What OpenTrace did.
enum class TraceOpenResult {
    Opened,         // the trace file was created, or a trace was already being written
    LockNotHad,     // sessionLock could not be had in time; nothing changed
    FileNotCreated, // the file could not be created: tracing stays off, traceErrorText() says why
};

// The link half of the device session: the port, the reader thread with its poll
// step, the frame fields, the reply fields and the traffic trace. The protocol half is
// a FrameHandler given at construction; it must outlive the link. The destructor stops
// the reader and closes the port, so a handler declared before the link in its owner is
// never called after it is gone.
//
// Threads: poll steps run on the reader thread, or on PollOnce's caller while no reader
// runs, each with sessionLock held; only they touch the frame and reply fields and read
// or write the port. The public members are for the thread that owns the link (the
// window thread), never for the reader or a handler called by it.
class DeviceLink final {
public:
    explicit DeviceLink(FrameHandler &handler, std::unique_ptr<SerialPort> port = makeTermiosPort());
    ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    // Opens /dev/ttyS(n-1) for COM n. A port already open is closed first.
    bool OpenPort(int number);
    bool OpenDevice(const std::string &path);
    // Why the last open failed: the system's error number and message; code 0 after a
    // successful open.
    SystemError openError() const { return m_openError; }

    void StartReader();
    // Stops the reader and waits for it; a read waiting for a byte gives up at once.
    // Clears linkAlive. Never call it on the reader thread.
    void StopReader();
    // StopReader, then closes the port. 1 when the close succeeded or no port was open.
    int ClosePort();
    bool IsLinkAlive() const { return m_linkAlive.load(); }
    // The system reports the open port's device gone (see SerialPort::deviceGone). The
    // reader ends by itself when a read finds it so; the port stays open until ClosePort.
    bool isDeviceGone() const { return m_deviceGone.load() || m_port->deviceGone(); }
    int failCount() const { return m_failCount.load(); }
    bool isPortOpen() const { return m_port->isOpen(); }
    bool isReaderRunning() const { return m_readerRunning.load(); }

    // Runs one poll step (read a frame, hand it to the handler, answer it) on the calling
    // thread, for tests, tools and the fuzz harness that drive the link without a reader.
    // Refused while the reader thread runs or another thread holds sessionLock; takes
    // sessionLock itself otherwise. Never call it while holding lockSession's lock.
    PollResult PollOnce();

    // Window-thread side of sessionLock: waits at most `wait`; the returned lock does
    // not own the mutex when the wait ran out. The reader hands the lock over: after a
    // step it does not take the lock again until a waiter has had it or every waiter has
    // given up, so a waiter gets it at the next step boundary however busy the machine is.
    std::unique_lock<std::timed_mutex> lockSession(std::chrono::milliseconds wait);

    // Trace: OpenTrace/CloseTrace take sessionLock with their bounded waits; CloseTrace
    // returns false when the lock could not be had (nothing changed then).
    [[nodiscard]] TraceOpenResult OpenTrace(const QString &path);
    bool CloseTrace();
    bool isTracing() const { return m_traceFile != nullptr; }
    // Why the last OpenTrace could not create its file.
    QString traceErrorText() const { return m_traceError; }

private:
    friend class StepContext;

    void ReaderLoop();
    // After a step: waits until a waiter of that moment has had sessionLock.
    void HandOverToWaiters();
    // One cycle of the reader, sessionLock held: 0 when no port is open, else 1.
    int PollStep();
    bool ReadFrame();
    bool WriteFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data);
    void TraceExchange();

    FrameHandler &m_handler;
    std::unique_ptr<SerialPort> m_port;
    SystemError m_openError;

    std::thread m_reader;
    std::atomic<bool> m_readerRunning{false};
    StopEvent m_stopEvent;
    std::timed_mutex m_sessionLock;
    std::mutex m_handOverMutex; // guards the two counts below
    std::condition_variable m_handOver;
    int m_lockWaiters = 0;
    std::uint64_t m_lockGrants = 0; // times a waiter got sessionLock
    std::atomic<bool> m_linkAlive{false};
    std::atomic<bool> m_deviceGone{false}; // a read found the device gone; cleared by the next open
    std::atomic<int> m_failCount{0};

    ReceivedFrame m_rx;
    ReplyFrame m_reply;
    std::uint8_t m_txSum = 0;
    std::unique_ptr<QFile> m_traceFile;
    QByteArray m_traceRecord; // the record being written, its storage kept for the next
    bool m_traceWriteFailed = false;
    QString m_traceError;
};

inline const ReceivedFrame &StepContext::received() const
{
    return m_link.m_rx;
}

inline ReplyFrame &StepContext::reply()
{
    return m_link.m_reply;
}

inline bool StepContext::writeFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data)
{
    return m_link.WriteFrame(command, flag, data);
}

} // namespace orbanex
