#pragma once

#include "live/LiveValues.h"
#include "live/ValueRecorder.h"
#include "widgets/kirobutton.h"
#include "widgets/kirostatic.h"
#include "window/LiveGraphWindow.h"

#include <QTimer>

#include <memory>

class QWidget;

namespace orbanex {

class DeviceSession;
struct DeviceMessage;

// The console's live values: follows the value boxes of the page shown, records
// them when asked, and opens the live graph window from the top band's "Graph"
// button, the page's context menu or Ctrl+G. While a recording runs, the right
// end of the status line says so and for how long. Nothing here sends to the unit.
class LiveConsole : public QObject {
    Q_OBJECT
public:
    LiveConsole(const DeviceSession &session, QWidget &window, QWidget &page);
    ~LiveConsole() override;

    // After the console handled a device event, showing this page.
    void afterDeviceEvent(const DeviceMessage &message, std::uint32_t pageId, int pageIndex)
    {
        m_values.afterDeviceEvent(message, pageId, pageIndex);
    }
    // The status line's place; the recording's notice goes at its right end.
    void placeNotice(const QRect &statusLine);

    // Starts recording to path in its own folder, for a recording asked for on the
    // command line. False, with the reason shown, when it cannot be made.
    bool recordTo(const QString &path);
    void openGraph();

    live::ValueRecorder &recorder() { return m_recorder; }
    const live::LiveValues &values() const { return m_values; }
    // The graph window once it was opened.
    LiveGraphWindow *graphWindow() { return m_graph.get(); }
    const CKiroStatic &notice() const { return m_notice; }
    // Where a recording started from the graph window goes; the save dialog unless set.
    void setRecordingChooser(LiveGraphWindow::RecordingChooser chooser) { m_chooser = std::move(chooser); }

private:
    void showNotice();

    QWidget &m_window;
    live::LiveValues m_values;
    live::ValueRecorder m_recorder;
    CKiroButton m_graphButton;
    CKiroStatic m_notice;
    QTimer m_noticeTimer;
    LiveGraphWindow::RecordingChooser m_chooser;
    std::unique_ptr<LiveGraphWindow> m_graph;
};

} // namespace orbanex
