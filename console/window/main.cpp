// The console program: its one window, run until it is closed.
#include "supervision/SystemHotplugMonitor.h"
#include "supervision/SystemPortDiscovery.h"
#include "supervision/UnitIdentity.h"
#include "window/COrbanexNewDlg.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbanex"));

    SystemPortDiscovery discovery;
    SystemHotplugMonitor hotplug(discovery, UnitIdentity::kVendorId, UnitIdentity::kProductId);
    MessageBoxDialogs dialogs;
    auto window = std::make_unique<COrbanexNewDlg>(
        ConsoleContext{orbanex::makeTermiosPort(), discovery, hotplug, dialogs, ConfigFile(),
                       ConnectionSupervisor::DeviceOverrideFromEnvironment()});
    window->DoModal();
    // The session stops its reader and closes the port first of all.
    window.reset();
    return 0;
}
