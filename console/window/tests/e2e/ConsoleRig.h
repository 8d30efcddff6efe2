#pragma once

// The console window on the slave side of a fresh pseudo-terminal and the simulated unit
// on its master, for the end-to-end tests: the unit's side runs on a thread of its own
// while the test's thread serves the window, modal runs included, as a user's machine would.
#include "session/SessionModels.h"
#include "simunit/MenuDescription.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedFileChooser.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "testing/ServingEvents.h"
#include "window/CClientWnd.h"
#include "window/COrbanexNewDlg.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orbanex::e2e {

// How long the window may take to show what the unit sent, and the unit's side to do its work.
inline constexpr int kAnswerTimeoutMs = 10000;
inline constexpr int kUnitWorkTimeoutMs = 30000;

struct ConsoleRig {
    explicit ConsoleRig(simunit::MenuDescription unitMenu) : menu(std::move(unitMenu)) {}

    ~ConsoleRig()
    {
        window.reset();
        line.close();
    }

    ConsoleRig(const ConsoleRig &) = delete;
    ConsoleRig &operator=(const ConsoleRig &) = delete;

    const simunit::MenuDescription menu; // what connectAndUpload() uploads
    QTemporaryDir folder;
    ScriptedPortDiscovery discovery;
    ScriptedHotplugMonitor hotplug;
    ScriptedDialogs dialogs;
    ScriptedFileChooser chooser;
    simunit::PtyLine line;
    std::unique_ptr<COrbanexNewDlg> window;
    std::unique_ptr<simunit::SimulatedUnit> unit;
    // Where the console records from the start, as --record asks; empty for no recording.
    QString recordPath;
    // When set, the console opens this symbolic link, made to the line's slave side,
    // rather than the slave side itself.
    QString deviceLink;

    // Opens the line, and the window on its slave side with `answers` for the window's
    // questions: true once the window shows and holds its end of the line.
    bool start() { return start(dialogs); }
    bool start(ConsoleDialogs &answers)
    {
        if (!line.open())
            return false;
        if (!deviceLink.isEmpty() && !QFile::link(line.slavePath(), deviceLink))
            return false;
        discovery.usbSerialDriverRegistered = false;
        window = std::make_unique<COrbanexNewDlg>(
            ConsoleContext{makeTermiosPort(), discovery, hotplug, answers, ConfigFile(folder.filePath("orbanex.cfg")),
                           deviceLink.isEmpty() ? line.slavePath() : deviceLink, nullptr, recordPath});
        window->SetFileChooser(chooser);
        window->Initialise();
        unit = std::make_unique<simunit::SimulatedUnit>(line);
        // Replies that wait for the window (a read-back behind a flood, a sent event)
        // may take long on a busy machine; no test here waits for a reply not to come.
        unit->setReplyTimeout(kAnswerTimeoutMs);
        return QTest::qWaitForWindowExposed(window.get()) && line.waitForConsole(2000);
    }

    SessionServices &services() { return ConsoleTestAccess(*window).services(); }
    RequestWindows &requests() { return ConsoleTestAccess(*window).requests(); }

    // Runs the unit's side on its own thread while this thread serves the window.
    template <typename Work>
    auto unitDo(Work &&work)
    {
        return testsupport::runWhileServingEvents([this, &work] { return work(*unit); },
                                                  std::chrono::milliseconds(kUnitWorkTimeoutMs));
    }

    // The unit says hello, the window shows that it is connected, then the menu comes, as
    // with a real unit, whose upload takes longer than the window's status timer.
    bool connectAndUpload()
    {
        if (!unitDo([](simunit::SimulatedUnit &sim) {
                return sim.hello(64) == simunit::SimulatedUnit::HelloResult::Answered;
            }))
            return false;
        if (!QTest::qWaitFor([this] { return ConsoleTestAccess(*window).supervisor().connectedShown(); },
                             kAnswerTimeoutMs))
            return false;
        return unitDo([this](simunit::SimulatedUnit &sim) { return sim.uploadMenu(menu, 60); });
    }

    std::optional<simunit::UnitStatus> status()
    {
        return unitDo([](simunit::SimulatedUnit &sim) { return sim.status(); });
    }

    // Runs `act` once, from whichever event loop runs (a modal window's too), as soon
    // as `ready` holds: the user answering a window.
    void whenReady(std::function<bool()> ready, std::function<void()> act)
    {
        auto *timer = new QTimer(window.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, act] {
            if (!ready())
                return;
            timer->stop();
            timer->deleteLater();
            act();
        });
        timer->start();
    }

    // An element of a page of the uploaded menu, and the control the shown page made for it.
    const PageElement *element(int pageIndex, int elementIndex)
    {
        return ConsoleTestAccess(*window).session().withModels([&](const SessionModels &models) {
            return models.menu.page(pageIndex).used()[std::size_t(elementIndex)].get();
        });
    }
    template <typename Control = QWidget>
    Control *control(int elementIndex, int pageIndex = 0)
    {
        return qobject_cast<Control *>(
            ConsoleTestAccess(*window).clientWnd()->ElementControl(*element(pageIndex, elementIndex)));
    }
};

} // namespace orbanex::e2e
