// Runs work on a thread of its own while the calling thread serves its event loop, as the
// window thread of a running program does while a unit talks to it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <future>
#include <utility>

namespace testsupport {

// Returns work's result. Events, modal loops' included, are served until the work ends or,
// when serveAtMost is given, until that time has passed; then the call waits for the work.
template <typename Work>
auto runWhileServingEvents(Work &&work, std::chrono::milliseconds serveAtMost = std::chrono::milliseconds::max())
{
    auto future = std::async(std::launch::async, std::forward<Work>(work));
    QElapsedTimer served;
    served.start();
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready
           && std::chrono::milliseconds(served.elapsed()) < serveAtMost)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.get();
}

} // namespace testsupport
