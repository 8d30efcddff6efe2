#pragma once

#include "session/ContentModels.h"
#include "session/DeviceEvents.h"
#include "link/DeviceLink.h"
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

// The reply size the unit may declare is a byte, but the derived limits only stay
// inside the frame (246 data bytes) and the tables for 12..250: below 12 an 'A' reply
// would have no room for text and an 'I' chunk none for data (an empty 'I' would tell
// the unit a file is complete when it is not), above 250 an 'I' chunk or an 'A' text
// would not fit the frame. The limits are therefore derived from the declared size
// clamped to this range.
inline constexpr int kDefaultMaxReply = 64;
inline constexpr int kMinEffectiveMaxReply = 12;
inline constexpr int kMaxEffectiveMaxReply = 250;

// The one session with the unit: the link half (DeviceLink) plus the protocol half,
// which answers every good frame and fills the content models.
//
// Locking: sessionLock is held by the reader for each whole poll step, as the link
// defines. The models additionally sit behind a short model lock that is never held
// while an event is delivered, so the window thread can read them in posted-event
// handlers while the reader goes on, and in sent-event handlers while the reader
// waits. Use withModels/updateModels for every access from the window thread.
class DeviceSession : public DeviceLink, public FrameHandler {
public:
    explicit DeviceSession(std::unique_ptr<SerialPort> port = makeTermiosPort());
    // Stops the reader and closes the port before anything else goes away.
    ~DeviceSession() override;

    // The receiver of device events; events are raised only while one is set. Set it
    // before StartReader and clear it only after ClosePort.
    void setNotifyWindow(DeviceEventSink *sink) { m_notifyWindow.store(sink); }
    DeviceEventSink *notifyWindow() const { return m_notifyWindow.load(); }

    bool sessionStarted() const { return m_sessionStarted.load(); }
    bool helloAnswered() const { return m_helloAnswered.load(); }
    int maxReply() const { return m_maxReply.load(); } // as declared by the unit
    int effectiveMaxReply() const;
    std::uint8_t prevCommand() const { return m_prevCommand; }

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

    // FrameHandler
    void HandleHello() override;
    bool isSessionStarted() const override { return sessionStarted(); }
    void Dispatch() override;
    void readerStopping() override;
    void readerStarting() override;

private:
    void post(DeviceEvent event, qintptr wParam = 0, qintptr lParam = 0);
    void send(DeviceEvent event, qintptr wParam = 0, qintptr lParam = 0);
    void setReply(std::uint8_t letter, std::span<const std::uint8_t> data = {});
    void replyStatus();
    void replyFileName();
    void replyFileChunk();
    void replyReadback(std::uint8_t first, std::uint8_t last);

    std::unique_ptr<SessionModels> m_models;
    mutable std::mutex m_modelMutex;
    std::atomic<DeviceEventSink *> m_notifyWindow{nullptr};
    std::atomic<bool> m_sessionStarted{false};
    std::atomic<bool> m_helloAnswered{false};
    std::atomic<int> m_maxReply{kDefaultMaxReply};
    std::uint8_t m_prevCommand = 0;
};

} // namespace orbanex
