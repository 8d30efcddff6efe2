// The console's pictures: the main window on the live data page, a notice the unit
// opens, the COM setting window and the information box.
#include "pictures.h"

#include "link/SerialPort.h"
#include "simunit/DemoScenario.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "testing/ServingEvents.h"
#include "window/COrbanexNewDlg.h"
#include "window/ComSetting.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace orbanex;

using simunit::DemoScenario;
using simunit::SimulatedUnit;

namespace {

constexpr auto kUnitWorkLimit = std::chrono::seconds(30);

bool fail(const char *what)
{
    std::fprintf(stderr, "guide_pictures: console: %s\n", what);
    return false;
}

const QString kReadyText = QStringLiteral("Orbanex ready...");

// The console discards what waits on the line when it opens the port, which may swallow
// a hello; the unit says it again until it is answered.
bool sayHello(SimulatedUnit &unit)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (unit.hello(DemoScenario::kMaxReply) != SimulatedUnit::HelloResult::NoAnswer)
            return true;
    }
    return false;
}

// The demo unit's menu and live data page, with fixed values instead of its moving ones,
// so every build draws the same page. The unit takes the page's automatic key, so the
// status line ends on "ready" with the work bar stopped.
bool openLiveDataPage(SimulatedUnit &unit)
{
    if (!unit.status() || !unit.uploadMenu(DemoScenario::menu(), DemoScenario::kMenuFrameData)
        || !unit.showPage(DemoScenario::kLiveDataPage) || !unit.takeKey())
        return false;
    return unit.sendData(1, 6, {"1184", "82.4", "41.7", "1.38", "14.0", "23.6"}) && unit.sendProgress(7, 100, 62)
           && unit.sendProgress(8, 250, 138);
}

} // namespace

bool takeConsolePictures(PictureBook &book)
{
    const QTemporaryDir folder;
    simunit::PtyLine line;
    if (!folder.isValid() || !line.open())
        return fail("no pseudo-terminal for the simulated unit");
    ScriptedPortDiscovery discovery;
    discovery.usbSerialDriverRegistered = false;
    orbanex::SerialPortEntry adapter;
    adapter.portName = QStringLiteral("ttyUSB0");
    adapter.systemLocation = QStringLiteral("/dev/ttyUSB0");
    adapter.description = QStringLiteral("FT232R USB UART");
    discovery.present.append(adapter);
    ScriptedHotplugMonitor hotplug;
    MessageBoxDialogs dialogs;
    COrbanexNewDlg window(ConsoleContext{orbanex::makeTermiosPort(), discovery, hotplug, dialogs,
                                         ConfigFile(folder.filePath(QStringLiteral("orbanex.cfg"))), line.slavePath()});
    window.Initialise();
    if (!line.waitForConsole(10000))
        return fail("the window did not open the simulated unit's terminal");
    SimulatedUnit unit(line);
    auto unitDo = [&unit](auto work) {
        return testsupport::runWhileServingEvents([&] { return work(unit); }, kUnitWorkLimit);
    };

    // "Connected" is shown once, when the unit first answers; waiting for it first keeps it
    // from replacing the page's status text at a moment that differs from run to run.
    if (!unitDo(sayHello))
        return fail("the simulated unit got no answer to its hello");
    if (!PictureBook::waitFor(
            [&] { return ConsoleTestAccess(window).statusLine().text() == SupervisionText::kConnected; }))
        return fail("the status line never showed the connection");
    if (!unitDo(openLiveDataPage))
        return fail("the simulated unit could not open its live data page");
    if (!PictureBook::waitFor([&] { return ConsoleTestAccess(window).statusLine().text() == kReadyText; }))
        return fail("the status line never showed the unit ready");
    book.take(window, QStringLiteral("console-main"));

    // A notice the unit opens; the picture is taken while it waits for OK.
    book.takeOpened(window, QStringLiteral("console-notice"), [&] {
        unitDo([](SimulatedUnit &u) {
            return u.request('k', "Balance test finished. Cylinder 3 deviates; check injector 3.");
        });
    });
    unitDo([](SimulatedUnit &u) { return u.closeRequest(); });

    // The window opens on the simulated unit's terminal, whose name differs from run to
    // run; the picture shows a USB serial adapter picked instead.
    book.takeOpened(
        window, QStringLiteral("console-com-setting"),
        [&] { QTest::mouseClick(&ConsoleTestAccess(window).comButton(), Qt::LeftButton); },
        [](QWidget &opened) {
            if (auto *setting = qobject_cast<CComSetting *>(&opened))
                setting->portList()->setCurrentIndex(setting->portList()->findData(QStringLiteral("/dev/ttyUSB0")));
        });
    book.takeOpened(window, QStringLiteral("console-info"),
                    [&] { QTest::mouseClick(&ConsoleTestAccess(window).infoButton(), Qt::LeftButton); });
    return book.ok();
}
