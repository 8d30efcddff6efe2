#pragma once

#include "link/DeviceLink.h"
#include "session/ContentModels.h"
#include "session/DeviceEvents.h"
#include "session/FileModel.h"
#include "session/MenuModel.h"
#include "session/RequestModel.h"
#include "session/StatusBytes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace orbanex {

// Everything the unit fills and the console window reads.
struct SessionModels {
    MenuModel menu;
    RequestModel request;
    FileModel file;
    ListModel list;
    TextModel text;
    DataModel data;
    ProgressModel progress;
    ReportModel report;
    SessionStatus status;
};

// The reply size the unit declares in its opening frame is a byte. The limits derived
// from it follow the unit's size down to the smallest; above 250 an 'I' chunk or an 'A'
// text would not fit the frame (246 data bytes), so the size counts as 250 there.
inline constexpr int kDefaultMaxReply = 64;
inline constexpr int kMaxEffectiveMaxReply = 250;

// The protocol half of the session: answers every good frame the link hands it and
// fills the content models. Its FrameHandler side is only reachable through a poll step.
//
// Locking: sessionLock is held for each whole poll step, as the link defines. The
// models additionally sit behind a short model lock that is never held while an event
// is delivered, so the window thread can read them in posted-event handlers while the
// reader goes on, and in sent-event handlers while the reader waits. Use
// withModels/updateModels for every access from the window thread.
class SessionProtocol final : public FrameHandler {
public:
    SessionProtocol();

    // The receiver of device events; events are raised only while one is set.
    void setNotifyWindow(DeviceEventSink *sink) { m_notifyWindow.store(sink); }
    DeviceEventSink *notifyWindow() const { return m_notifyWindow.load(); }

    bool sessionStarted() const { return m_sessionStarted.load(); }
    bool helloAnswered() const { return m_helloAnswered.load(); }
    int maxReply() const { return m_maxReply.load(); } // as declared by the unit
    int effectiveMaxReply() const;
    std::uint8_t prevCommand() const { return m_prevCommand.load(); }

    template <typename Reader>
    auto withModels(Reader &&reader) const
    {
        std::lock_guard lock(m_modelMutex);
        return std::forward<Reader>(reader)(std::as_const(*m_models));
    }
    template <typename Writer>
    auto updateModels(Writer &&writer)
    {
        std::lock_guard lock(m_modelMutex);
        return std::forward<Writer>(writer)(*m_models);
    }

private:
    // FrameHandler
    void HandleHello(StepContext &step) override;
    bool isSessionStarted() const override { return sessionStarted(); }
    void Dispatch(StepContext &step) override;
    void readerStopping() override;
    void readerStarting() override;
    void betweenSteps() override;
    // Whether this frame continues the content of the frame before it.
    bool continuesContent(std::uint8_t letter) const;

    void post(DeviceEvent event, qintptr wParam = 0, qintptr lParam = 0, EventContent content = {});
    void send(DeviceEvent event, qintptr wParam = 0, qintptr lParam = 0);
    void replyStatus(ReplyFrame &out);
    void replyFileName(ReplyFrame &out);
    void replyFileChunk(ReplyFrame &out);
    void replyReadback(ReplyFrame &out, std::uint8_t first, std::uint8_t last);

    std::unique_ptr<SessionModels> m_models;
    mutable std::mutex m_modelMutex;
    std::atomic<DeviceEventSink *> m_notifyWindow{nullptr};
    std::atomic<bool> m_sessionStarted{false};
    std::atomic<bool> m_helloAnswered{false};
    std::atomic<int> m_maxReply{kDefaultMaxReply};
    std::atomic<std::uint8_t> m_prevCommand{0};
    bool m_prevClosedContent = false; // the previous frame carried flag 1; reader only
};

// The one session with the unit: owns the protocol half and the link that drives it.
// The link is declared last, so it is destroyed first: its destructor stops the reader
// and closes the port while the protocol half is still whole. Both are final, so no
// subclass can come between. The members forward to the two halves; see DeviceLink for
// the threads each may be called on.
class DeviceSession final {
public:
    explicit DeviceSession(std::unique_ptr<SerialPort> port = makeTermiosPort());
    DeviceSession(const DeviceSession &) = delete;
    DeviceSession &operator=(const DeviceSession &) = delete;

    // Link half.
    bool OpenPort(int number) { return m_link.OpenPort(number); }
    bool OpenDevice(const std::string &path) { return m_link.OpenDevice(path); }
    SystemError openError() const { return m_link.openError(); }
    void StartReader() { m_link.StartReader(); }
    void StopReader() { m_link.StopReader(); }
    int ClosePort() { return m_link.ClosePort(); }
    bool IsLinkAlive() const { return m_link.IsLinkAlive(); }
    bool isDeviceGone() const { return m_link.isDeviceGone(); }
    int failCount() const { return m_link.failCount(); }
    bool isPortOpen() const { return m_link.isPortOpen(); }
    bool isReaderRunning() const { return m_link.isReaderRunning(); }
    PollResult PollOnce() { return m_link.PollOnce(); }
    std::unique_lock<std::timed_mutex> lockSession(std::chrono::milliseconds wait) { return m_link.lockSession(wait); }
    [[nodiscard]] TraceOpenResult OpenTrace(const QString &path) { return m_link.OpenTrace(path); }
    bool CloseTrace() { return m_link.CloseTrace(); }
    bool isTracing() const { return m_link.isTracing(); }
    QString traceErrorText() const { return m_link.traceErrorText(); }

    // Protocol half. Set the event receiver before StartReader and clear it only after
    // ClosePort.
    void setNotifyWindow(DeviceEventSink *sink) { m_protocol.setNotifyWindow(sink); }
    DeviceEventSink *notifyWindow() const { return m_protocol.notifyWindow(); }
    bool sessionStarted() const { return m_protocol.sessionStarted(); }
    bool helloAnswered() const { return m_protocol.helloAnswered(); }
    int maxReply() const { return m_protocol.maxReply(); }
    int effectiveMaxReply() const { return m_protocol.effectiveMaxReply(); }
    std::uint8_t prevCommand() const { return m_protocol.prevCommand(); }
    template <typename Reader>
    auto withModels(Reader &&reader) const
    {
        return m_protocol.withModels(std::forward<Reader>(reader));
    }
    template <typename Writer>
    auto updateModels(Writer &&writer)
    {
        return m_protocol.updateModels(std::forward<Writer>(writer));
    }

private:
    SessionProtocol m_protocol;
    DeviceLink m_link; // last: destroyed first, stopping the reader before the protocol half goes
};

} // namespace orbanex
