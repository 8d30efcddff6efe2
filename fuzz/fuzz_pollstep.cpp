// Fuzz target: an arbitrary byte stream on the line, served poll step by poll step by
// a whole session on an in-memory port. Every reply must be a well-formed frame.
#include "session/DeviceSession.h"
#include "testing/DequeByteSource.h"
#include "testing/MemoryPort.h"
#include "testing/RecordingEventSink.h"

#include <cstdlib>

using namespace orbanex;

namespace {

// Stands in for the window's sent-event handlers, which write into the models.
void answerSentEvent(DeviceSession &session, DeviceEvent event, qintptr first, qintptr last)
{
    session.updateModels([&](SessionModels &models) {
        if (event == WM_DEV_READBACK) {
            for (qintptr id = first; id <= last; ++id)
                models.data.appendReadback(models.data.text(int(id)));
            models.data.finishReadback();
        } else if (event == WM_DEV_REPORT) {
            models.report.rewind();
            while (models.report.nextCode() != 0) {
            }
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto owned = std::make_unique<MemoryPort>();
    MemoryPort *port = owned.get();
    RecordingEventSink events;
    DeviceSession session(std::move(owned));
    session.OpenDevice("/dev/fuzz");
    session.setNotifyWindow(&events);
    events.setSentHandler([&](DeviceEvent event, qintptr w, qintptr l) { answerSentEvent(session, event, w, l); });

    port->feed({data, size});
    // Every step consumes at least one byte, so this ends. No reader runs, so no step
    // is refused.
    while (port->pendingInput() > 0) {
        if (session.PollOnce() != PollResult::Stepped)
            std::abort();
    }

    DequeByteSource replies(port->takeWritten());
    while (!replies.empty()) {
        ReceivedFrame reply;
        if (readFrame(replies, reply) != FrameError::None || reply.rxFlag != 1 || reply.rxLength > kMaxTxDataBytes)
            std::abort();
    }
    session.ClosePort();
    session.setNotifyWindow(nullptr);
    return 0;
}
