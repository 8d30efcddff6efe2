// Checks the ThreadSanitizer build itself: a data race planted in a device-event handler
// must be reported with the suppressions in place. Built only in that build and run by
// CTest, which passes when the sanitizer's report names the planted accesses.
//
//   planted_race posted   the handler runs from the window thread's event queue
//   planted_race sent     the handler runs inside a send on the window thread
#include "session/QtEventSink.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Written by both threads with nothing ordering them: the planted race.
int g_planted = 0;

[[gnu::noinline]] void plantedHandlerWrite()
{
    g_planted = g_planted + 1;
}

[[gnu::noinline]] void plantedThreadWrite()
{
    g_planted = g_planted + 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool sent = argc > 1 && std::strcmp(argv[1], "sent") == 0;
    if (argc < 2 || (!sent && std::strcmp(argv[1], "posted") != 0)) {
        std::fprintf(stderr, "usage: planted_race posted|sent\n");
        return 2;
    }
    orbanex::QtEventSink sink;
    QObject::connect(&sink, &orbanex::QtEventSink::deviceEvent, [&app](const orbanex::DeviceMessage &, bool) {
        plantedHandlerWrite();
        app.quit();
    });
    std::thread other;
    if (sent) {
        other = std::thread(plantedThreadWrite);
        QTimer::singleShot(0, &sink, [&sink] { sink.send(orbanex::WM_DEV_MENU, 0, 0); });
    } else {
        other = std::thread([&sink] {
            sink.post(orbanex::DeviceMessage{orbanex::WM_DEV_MENU, 0, 0, {}});
            plantedThreadWrite();
        });
    }
    const int status = app.exec();
    other.join();
    return status;
}
