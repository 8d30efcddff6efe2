#pragma once

#include "simunit/MenuDescription.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

namespace simunit {

// The demo a newcomer can watch: the unit says hello, uploads its menus and pages,
// shows the live data page and keeps filling it, and answers the key buttons of its
// pages with the rest of the protocol (requests, file store and fetch, read-back,
// report). It waits for the console as long as needed, serves it again after it
// reopened the line, and ends when asked to or when the console stayed away after
// having been there.
class DemoScenario {
public:
    using Log = std::function<void(const QString &)>;

    static constexpr quint8 kMaxReply = 128;
    static constexpr int kMenuFrameData = 200;
    static constexpr quint16 kLiveDataPage = 11;
    // Value boxes that change 10 to 20 times a second, for the live graph and the recording.
    static constexpr quint16 kFastValuesPage = 14;

    DemoScenario(PtyLine &line, const std::atomic<bool> &stopRequested, Log log);

    // The menus and pages the demo uploads.
    static MenuDescription menu();
    // The key a page reports when it is shown, which also tells the unit the page.
    static constexpr quint32 autoKeyOf(quint16 pageId) { return 0x500001u | quint32(pageId) << 8; }

    // Plays until stopped or until the console stayed away for goneAfter. Returns the
    // exit status of the program.
    int run(std::chrono::milliseconds goneAfter);

private:
    bool connect();
    void serve();
    void react(quint32 keyCode);
    void enterPage(quint16 pageId);
    void streamLiveValues();
    void streamFastValues();
    void runBalanceTest();
    void storeLog();
    void loadMap();
    void readBackInjectorCodes();
    void askAndShow(char letter, QByteArrayView question, quint8 resultLabel);
    // Waits for the answer to the open request, closes it and shows the outcome.
    void showAnswer(quint8 resultLabel);
    void pickFault();
    void runTransportPad();
    bool pause(std::chrono::milliseconds duration) const;

    PtyLine &m_line;
    SimulatedUnit m_unit;
    const std::atomic<bool> &m_stop;
    Log m_log;
    quint16 m_page = 0;
    bool m_streaming = true;
    int m_tick = 0;
    std::chrono::steady_clock::time_point m_noticeUntil{};
    bool m_noticeOpen = false;
};

} // namespace simunit
