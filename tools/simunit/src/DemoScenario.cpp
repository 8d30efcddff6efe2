/*
 * Plays the handheld unit's side of a session with the console, one exchange at a time and without
 * threads of its own. run() waits for the console, connect() greets it, uploads the menus if
 * needed and shows the first page, and serve() polls the status until the console falls silent or
 * a stop is asked for. A key found by a poll goes to react(), whose handlers may block until a
 * person answers. Between polls the two streaming pages are refilled from the shared m_tick. The
 * ids and key codes in menu() must match those the handlers use.
 */
#include "simunit/DemoScenario.h"

#include <QtMath>

#include <algorithm>
#include <thread>

namespace simunit {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Page ids must fit in one byte, because react() gets the page back from a single byte of the
// automatic key. They must also differ from 0x50 (80), the top byte that marks automatic keys.
constexpr quint16 kBalancePage = 12;
constexpr quint16 kInjectorCodesPage = 13;
constexpr quint16 kStoreLogPage = 21;
constexpr quint16 kLoadMapPage = 22;
constexpr quint16 kVehiclePage = 31;
constexpr quint16 kFaultPage = 41;
constexpr quint16 kAboutPage = 42;

constexpr quint32 keyOf(quint16 pageId, quint8 number)
{
    // The page goes in the top byte and the button number in the lowest; the fixed 1 between them
    // keeps that byte from being zero, as MenuDescription asks of key codes. Page 11, number 1
    // gives 0x0B0101. Numbers start at 1 for the same reason.
    return quint32(pageId) << 16 | 0x0100u | number;
}

// The values have to be distinct, since react() switches on them; numbers may repeat on different
// pages because the page is part of the code.
enum DemoKey : quint32 {
    kFreeze = keyOf(DemoScenario::kLiveDataPage, 1),
    kResume = keyOf(DemoScenario::kLiveDataPage, 2),
    kStartBalance = keyOf(kBalancePage, 1),
    kReadCodes = keyOf(kInjectorCodesPage, 1),
    kFillCodes = keyOf(kInjectorCodesPage, 2),
    kStoreLog = keyOf(kStoreLogPage, 1),
    kLoadMap = keyOf(kLoadMapPage, 1),
    kVehicleReadBack = keyOf(kVehiclePage, 1),
    kVehicleReport = keyOf(kVehiclePage, 2),
    kReadFaults = keyOf(kFaultPage, 1),
    kClearFaults = keyOf(kFaultPage, 2),
    kPickFault = keyOf(kFaultPage, 3),
    kAddNote = keyOf(kFaultPage, 4),
    kWhereTo = keyOf(kFaultPage, 5),
    kNotice = keyOf(kFaultPage, 6),
    kTransport = keyOf(kFaultPage, 7),
};

// Element ids shared by several pages.
constexpr quint8 kStatusLabel = 40;
// Present on the injector codes page and the vehicle page, the two that show a read-back.
constexpr quint8 kReadBackField = 41;

// Two minutes, because a person has to answer the window.
constexpr int kAnswerTimeoutMs = 120000;
constexpr int kPollMs = 200;
// A console that shows no window for a request is given up after this time instead of the full
// answer timeout.
constexpr int kNoWindowMs = 3000;
constexpr auto kServeGap = 150ms;
// With a status poll and a data frame each turn, about 15 updates a second.
constexpr auto kFastServeGap = 50ms;
constexpr auto kWelcomeShown = 4s;

// Serves both the fault page's list and the lines of the pick window, and its size gives the count
// in the status label.
const QByteArrayList kFaults{"P0101 Air flow sensor", "P0380 Glow plug circuit", "P1245 Injector 3 balance",
                             "P0560 Battery voltage low"};

Cells cells(int left, int top, int right, int bottom)
{
    // The casts would wrap values above 255; the largest coordinate used in menu() is 122.
    return Cells{quint8(left), quint8(top), quint8(right), quint8(bottom)};
}

// A key button with an icon: the console draws its 80-pixel icon in a box 10 pixels
// wider and no caption, so the button is 90 pixels square (cells are 5 pixels) and
// its caption goes in a label to the right of it.
Cells iconKeyCells(int left, int top)
{
    return cells(left, top, left + 18, top + 18);
}

Cells iconCaptionCells(int left, int top)
{
    // Starts 2 cells right of the 18-cell button and is 6 cells high with 6 above and 6 below, so
    // it is centred on the button: for (2, 64) it spans 22 to 42 across and 70 to 76 down.
    return cells(left + 20, top + 6, left + 40, top + 12);
}

// A slowly changing engine: idle with a blip now and then.
QByteArrayList liveValues(int tick)
{
    const double phase = tick / 10.0;
    // Cutting off the negative half of the sine keeps the engine at 780 for half of each cycle of
    // about 63 ticks. At tick 10 the phase is 1.0 and the speed is 780 + 353 = 1133.
    const int rpm = 780 + int(420 * std::max(0.0, qSin(phase)));
    // The order is that of value boxes 1 to 6 on the live data page; streamLiveValues() also reads
    // the boost at index 3.
    return {QByteArray::number(rpm),
            QByteArray::number(82.0 + 3 * qSin(phase / 7), 'f', 1),
            QByteArray::number(41.0 + 2 * qCos(phase / 5), 'f', 1),
            QByteArray::number(1.02 + 0.4 * std::max(0.0, qSin(phase)), 'f', 2),
            QByteArray::number(13.9 + 0.2 * qSin(phase * 3), 'f', 1),
            QByteArray::number(8.5 + 6 * std::max(0.0, qSin(phase)), 'f', 1)};
}

// A recorded log the unit stores on the PC: 64-byte records, one per second.
QByteArray demoLog()
{
    QByteArray log;
    for (int second = 0; second < 40; ++second) {
        for (int channel = 0; channel < 32; ++channel) {
            // The largest value is 1000 + 39 * 7 + 31 * 31 = 2234, so two bytes, high byte first,
            // are enough. The first value, 1000, becomes 03 E8. The whole log is 40 * 32 * 2 =
            // 2560 bytes.
            const int value = 1000 + second * 7 + channel * 31;
            log.append(char(value >> 8));
            log.append(char(value & 0xFF));
        }
    }
    return log;
}

} // namespace

// The line and the stop flag are held by reference and must outlive the scenario. The unit does
// all the reading and writing on the line; m_line itself is only asked for its path and whether
// the console is there.
DemoScenario::DemoScenario(PtyLine &line, const std::atomic<bool> &stopRequested, Log log)
    : m_line(line), m_unit(line), m_stop(stopRequested), m_log(std::move(log))
{
    // The demo runs for hours; exchanges are not kept.
    m_unit.setJournalling(false);
}

MenuDescription DemoScenario::menu()
{
    MenuDescription m;
    // Each branch() needs its own endBranch(); the first of the two in a row closes "Injectors",
    // the second "Engine".
    m.branch("Engine", 1)
        .item("Live data", kLiveDataPage, 2)
        .item("Fast values", DemoScenario::kFastValuesPage, 2)
        .branch("Injectors", 3)
        .item("Balance test", kBalancePage, 4)
        .item("Injector codes", kInjectorCodesPage, 5)
        .endBranch()
        .endBranch()
        .branch("Files", 6)
        .item("Store a log on the PC", kStoreLogPage, 7)
        .item("Load a map from the PC", kLoadMapPage, 8)
        .endBranch()
        .branch("Settings", 9)
        .item("Vehicle", kVehiclePage, 10)
        .endBranch()
        .item("Fault memory", kFaultPage, 11)
        .item("About", kAboutPage, 12);

    // The degree captions are split after \xB0 because a hex escape takes every hex digit that
    // follows, and C is one. Value boxes 1 to 6 are filled by one sendData() call and bars 7 and 8
    // by sendProgress(), so their ids are fixed by streamLiveValues().
    m.page(kLiveDataPage, autoKeyOf(kLiveDataPage))
        .label(20, cells(2, 2, 100, 7), "Live data")
        .valueBox(1, cells(2, 10, 60, 18), "Engine speed (rpm)")
        .valueBox(2, cells(64, 10, 122, 18),
                  "Coolant (\xB0"
                  "C)")
        .valueBox(3, cells(2, 20, 60, 28),
                  "Fuel (\xB0"
                  "C)")
        .valueBox(4, cells(64, 20, 122, 28), "Boost (bar)")
        .valueBox(5, cells(2, 30, 60, 38), "Battery (V)")
        .valueBox(6, cells(64, 30, 122, 38), "Injection (mg)")
        .label(21, cells(2, 41, 60, 45), "Throttle")
        .progressBar(7, cells(2, 46, 122, 50))
        .label(22, cells(2, 52, 60, 56), "Boost")
        .progressBar(8, cells(2, 57, 122, 61))
        .keyButton(30, iconKeyCells(2, 64), "Freeze", kFreeze, 13)
        .keyButton(31, cells(44, 69, 82, 77), "Resume", kResume)
        .label(kStatusLabel, cells(86, 69, 122, 77), "")
        .label(23, iconCaptionCells(2, 64), "Freeze");

    m.page(kFastValuesPage, autoKeyOf(kFastValuesPage))
        .label(20, cells(2, 2, 100, 7), "Fast values")
        .valueBox(1, cells(2, 10, 60, 18), "Engine speed (rpm)")
        .valueBox(2, cells(64, 10, 122, 18), "Boost")
        .valueBox(3, cells(2, 20, 60, 28), "Idle error")
        .valueBox(4, cells(64, 20, 122, 28), "Road speed");

    m.page(kBalancePage, autoKeyOf(kBalancePage)).label(20, cells(2, 2, 100, 7), "Injector balance");
    // Boxes are 6 cells high at a pitch of 8: cylinder 1 spans 10 to 16 and cylinder 5 spans 42 to
    // 48, which clears the bar at 52.
    for (quint8 cylinder = 1; cylinder <= 5; ++cylinder)
        m.valueBox(cylinder, cells(2, 2 + 8 * cylinder, 60, 8 + 8 * cylinder),
                   "Cylinder " + QByteArray::number(cylinder) + " (mg)");
    m.progressBar(6, cells(2, 52, 122, 56))
        .keyButton(30, iconKeyCells(2, 60), "Start test", kStartBalance, 4)
        .label(kStatusLabel, cells(44, 66, 122, 74), "")
        .label(21, iconCaptionCells(2, 60), "Start test");

    m.page(kInjectorCodesPage, autoKeyOf(kInjectorCodesPage));
    for (quint8 cylinder = 1; cylinder <= 5; ++cylinder) {
        // Rows are 5 cells high at a pitch of 7, from 2 for cylinder 1 to 30 for cylinder 5, so
        // the last ends at 35, above the buttons at 40. Labels take ids 21 to 25, leaving 1 to 5
        // to the fields that are filled and read back as a range.
        const int top = 2 + 7 * (cylinder - 1);
        m.label(quint8(20 + cylinder), cells(2, top, 30, top + 5), "Cylinder " + QByteArray::number(cylinder))
            .editField(cylinder, cells(32, top, 90, top + 5));
    }
    m.keyButton(30, cells(2, 40, 40, 48), "Fill in", kFillCodes)
        .keyButton(31, cells(44, 40, 82, 48), "Read back", kReadCodes)
        .readOnlyField(kReadBackField, cells(2, 52, 122, 60));

    m.page(kStoreLogPage, autoKeyOf(kStoreLogPage))
        .label(kStatusLabel, cells(2, 2, 122, 8), "Store the last recorded log on the PC")
        .progressBar(2, cells(2, 12, 122, 16))
        .keyButton(30, iconKeyCells(2, 20), "Store log", kStoreLog, 7)
        .label(21, iconCaptionCells(2, 20), "Store log");

    m.page(kLoadMapPage, autoKeyOf(kLoadMapPage))
        .label(kStatusLabel, cells(2, 2, 122, 8), "Load a map file from the PC")
        .progressBar(2, cells(2, 12, 122, 16))
        .keyButton(30, iconKeyCells(2, 20), "Load map", kLoadMap, 8)
        .label(21, iconCaptionCells(2, 20), "Load map");

    // Ids 1 to 4 are filled and read back as one range, and the report names them and label 21 by
    // number, so renumbering here means changing enterPage() and react() too.
    m.page(kVehiclePage, autoKeyOf(kVehiclePage))
        .label(21, cells(2, 2, 30, 7), "VIN")
        .editField(1, cells(32, 2, 110, 7))
        .choiceBox(2, cells(2, 10, 110, 16), "Gearbox", {"Manual", "Automatic"})
        .choiceBox(3, cells(2, 19, 110, 25), "Market", {"Europe", "North America", "Rest of world"})
        .valueBox(4, cells(2, 28, 60, 36), "Mileage (km)")
        .keyButton(30, cells(2, 40, 40, 48), "Read back", kVehicleReadBack)
        .keyButton(31, cells(44, 40, 82, 48), "Save report", kVehicleReport)
        .readOnlyField(kReadBackField, cells(2, 52, 122, 60));

    m.page(kFaultPage, autoKeyOf(kFaultPage))
        .listBox(1, cells(2, 2, 80, 50))
        .keyButton(30, cells(84, 2, 122, 8), "Read faults", kReadFaults)
        .keyButton(31, cells(84, 10, 122, 16), "Clear faults", kClearFaults)
        .keyButton(32, cells(84, 18, 122, 24), "Pick a fault", kPickFault)
        .keyButton(33, cells(84, 26, 122, 32), "Add a note", kAddNote)
        .keyButton(34, cells(84, 34, 122, 40), "Where to?", kWhereTo)
        .keyButton(35, cells(84, 42, 122, 48), "Notice", kNotice)
        .keyButton(36, cells(84, 50, 122, 56), "Transport", kTransport)
        .label(kStatusLabel, cells(2, 54, 80, 60), "");

    m.page(kAboutPage, autoKeyOf(kAboutPage))
        .label(20, cells(2, 2, 122, 8), "Simulated unit")
        .readOnlyField(1, cells(2, 10, 122, 60));
    return m;
}

bool DemoScenario::pause(std::chrono::milliseconds duration) const
{
    const auto until = Clock::now() + duration;
    while (Clock::now() < until) {
        if (m_stop.load())
            return false;
        // Sleeping in slices of at most 50 ms lets a stop request end even a long pause quickly.
        std::this_thread::sleep_for(std::min<Clock::duration>(50ms, until - Clock::now()));
    }
    return !m_stop.load();
}

int DemoScenario::run(std::chrono::milliseconds goneAfter)
{
    m_log(QStringLiteral("Waiting for the console on %1").arg(m_line.slavePath()));
    bool served = false;
    auto lostAt = Clock::now();
    while (!m_stop.load()) {
        if (!m_line.waitForConsole(200)) {
            // The time away counts only once a session has been served; before that the wait has
            // no limit. With goneAfter at 10 s, the program ends at the first failed wait later
            // than 10 s after serve() returned.
            if (served && Clock::now() - lostAt > goneAfter) {
                m_log(QStringLiteral("The console went away; ending"));
                return 0;
            }
            continue;
        }
        if (!connect())
            continue;
        served = true;
        serve();
        lostAt = Clock::now();
        if (!m_stop.load())
            m_log(m_line.consoleAttached()
                      ? QStringLiteral("The console stopped answering; saying hello again")
                      : QStringLiteral("The console closed the line; waiting for it to come back"));
    }
    return 0;
}

bool DemoScenario::connect()
{
    // The console discards its input right after opening, which may swallow the
    // first hello; a repeated hello is not answered once one was, so after a few
    // silent tries a status poll tells whether the session already runs.
    bool running = false;
    for (int attempt = 0; attempt < 3 && !running; ++attempt) {
        if (!m_line.consoleAttached() || !pause(200ms))
            return false;
        const auto result = m_unit.hello(kMaxReply);
        running = result != SimulatedUnit::HelloResult::NoAnswer;
        if (result == SimulatedUnit::HelloResult::Answered)
            m_log(QStringLiteral("Hello answered; reply size %1").arg(kMaxReply));
    }
    // Asked even after an answered hello, because this status also tells whether the console still
    // has the menus.
    const auto status = m_unit.status();
    if (!status)
        return false;
    // Any value but 1, the default 255 included, leads to an upload; a reconnected console that
    // kept its menus skips it.
    if (status->menuLoaded != 1) {
        const MenuDescription description = menu();
        if (!m_unit.uploadMenu(description, kMenuFrameData))
            return false;
        m_log(QStringLiteral("Menu uploaded: %1 bytes in %2 frames")
                  .arg(description.bytes().size())
                  .arg(description.frames(kMenuFrameData).size()));
    }
    // 'J' always shows the page, so the unit knows it before the automatic key comes.
    if (m_unit.showPage(kLiveDataPage))
        enterPage(kLiveDataPage);
    // The notice is not waited for here: serve() closes it after kWelcomeShown or at the first
    // key, so the live page fills behind it.
    if (m_unit.request('t', "Simulated unit connected. Pick a page in the menu; the live data page is shown now.")) {
        m_noticeOpen = true;
        m_noticeUntil = Clock::now() + kWelcomeShown;
    }
    return true;
}

void DemoScenario::serve()
{
    int silent = 0;
    while (!m_stop.load()) {
        const auto status = m_unit.status();
        if (!status) {
            // A closed line ends the session at once; with the console still attached, ten silent
            // polls in a row are tolerated and the eleventh returns to run() for a new hello.
            if (!m_line.consoleAttached() || ++silent > 10)
                return;
            continue;
        }
        silent = 0;
        // The welcome notice holds the message box slot; it goes before any key is served.
        if (m_noticeOpen && (Clock::now() >= m_noticeUntil || status->hasKey()))
            m_noticeOpen = !m_unit.closeRequest();
        // The key is taken before react(), which may stay in a handler for minutes. Transport keys
        // arriving here, outside runTransportPad(), are taken and dropped.
        if (status->hasKey()) {
            m_unit.takeKey();
            if (!status->isTransportKey())
                react(status->keyCode());
        }
        // Looks at m_page after the key was handled, so a page entered in this turn gets its first
        // values without waiting for the next.
        if (m_page == kLiveDataPage && m_streaming)
            streamLiveValues();
        if (m_page == kFastValuesPage)
            streamFastValues();
        if (!pause(m_page == kFastValuesPage ? kFastServeGap : kServeGap))
            return;
    }
}

void DemoScenario::enterPage(quint16 pageId)
{
    m_page = pageId;
    m_log(QStringLiteral("Page %1 shown").arg(pageId));
    switch (pageId) {
    case kLiveDataPage:
        // m_streaming outlives a page change, so a frozen page says so again when the user returns
        // to it.
        m_unit.sendText(kStatusLabel, m_streaming ? "Streaming" : "Frozen");
        break;
    case kVehiclePage:
        // One text for each id from 1 to 4, in order; the gearbox and market texts are spelled
        // like choices in menu().
        m_unit.sendData(1, 4, {"SALLDWMF7AA123456", "Manual", "Europe", "148210"});
        break;
    case kFaultPage:
        m_unit.sendList(1, kFaults);
        break;
    case kAboutPage:
        // Long enough to travel in several 'T' frames.
        m_unit.sendText(1,
                        QByteArray("This is the simulated handheld unit. It uploaded the menu on the left, "
                                   "fills the live data page every 150 ms, and answers the key buttons of "
                                   "its pages: the balance test shows a work box, the file pages store "
                                   "and fetch files through the console, the vehicle page reads its "
                                   "controls back and saves a report, and the fault page asks questions, "
                                   "offers a list, takes a note and opens the transport pad."),
                        100);
        break;
    default:
        break;
    }
}

void DemoScenario::react(quint32 keyCode)
{
    // Masks out the middle byte, which holds the page: 0x500B01 becomes 0x500001 and matches, and
    // the shift then yields 0x0B, page 11. The Freeze key 0x0B0101 becomes 0x0B0001 and goes on to
    // the switch.
    if ((keyCode & 0xFF00FF) == 0x500001) {
        enterPage(quint16((keyCode >> 8) & 0xFF));
        return;
    }
    m_log(QStringLiteral("Key %1").arg(keyCode, 6, 16, QLatin1Char('0')));
    switch (keyCode) {
    case kFreeze:
    case kResume:
        m_streaming = keyCode == kResume;
        m_unit.sendText(kStatusLabel, m_streaming ? "Streaming" : "Frozen");
        break;
    case kStartBalance:
        runBalanceTest();
        break;
    case kFillCodes:
        m_unit.sendData(1, 5, {"1A2B3C", "2B3C4D", "3C4D5E", "4D5E6F", "5E6F7A"});
        break;
    case kReadCodes:
        readBackInjectorCodes();
        break;
    case kStoreLog:
        storeLog();
        break;
    case kLoadMap:
        loadMap();
        break;
    case kVehicleReadBack:
        // Without an answer the field keeps its old text, whereas readBackInjectorCodes() writes
        // "No answer".
        if (const auto text = m_unit.readBack(1, 4))
            m_unit.sendText(kReadBackField, "Read back: " + *text);
        break;
    case kVehicleReport: {
        // VIN label, ": ", the VIN field, new line, then the two choices and the mileage.
        const char codes[] = {21, char(252), 1, char(254), 2, char(254), 3, char(254), 4, char(254)};
        // The length is passed explicitly since the ten codes have no terminator; report() appends
        // the closing 0.
        m_unit.report(QByteArrayView(codes, sizeof codes), kAnswerTimeoutMs);
        break;
    }
    case kReadFaults:
        m_unit.sendList(1, kFaults);
        m_unit.sendText(kStatusLabel, QByteArray::number(kFaults.size()) + " faults stored");
        break;
    case kClearFaults:
        askAndShow('y', "Clear all fault codes?", kStatusLabel);
        break;
    case kPickFault:
        pickFault();
        break;
    case kAddNote:
        askAndShow('n', "Type a note for the report", kStatusLabel);
        break;
    case kWhereTo:
        askAndShow('q', "Show the results on the computer or on the unit?", kStatusLabel);
        break;
    case kNotice:
        askAndShow('k', "Fault memory read.", kStatusLabel);
        // Comes after askAndShow() has closed the first notice; the repeated one needs its own
        // wait and close, which showAnswer() does.
        if (m_unit.repeatRequest()) // the same notice once more
            showAnswer(kStatusLabel);
        break;
    case kTransport:
        runTransportPad();
        break;
    default:
        break;
    }
}

void DemoScenario::streamLiveValues()
{
    ++m_tick;
    const QByteArrayList values = liveValues(m_tick);
    m_unit.sendData(1, 6, values);
    // Uses the same sine as the engine speed, so the bar rises and falls with it: at tick 10 it
    // stands at 84.
    const int throttle = std::clamp(int(100 * std::max(0.0, qSin(m_tick / 10.0))), 0, 100);
    m_unit.sendProgress(7, 100, throttle);
    // The bar counts hundredths of a bar up to 2.50; a boost text of "1.42" fills about 142 of
    // 250.
    m_unit.sendProgress(8, 250, std::clamp(int(values[3].toDouble() * 100), 0, 250));
}

void DemoScenario::streamFastValues()
{
    ++m_tick;
    const double phase = m_tick / 15.0;
    // At tick 15 the phase is 1.0, which gives 800 + 1262 = 2062 rpm and a boost of "1,67 bar".
    const int rpm = 800 + int(1500 * std::max(0.0, qSin(phase)));
    // Boost with a decimal comma and a unit, the idle error signed; the road speed reads "--"
    // while the wheels stand, which leaves a gap in its curve.
    QByteArray boost = QByteArray::number(1.0 + 0.8 * std::max(0.0, qSin(phase)), 'f', 2).replace('.', ',') + " bar";
    const QByteArray idleError = QByteArray::number(int(40 * qSin(phase * 3)));
    // The slow sine is negative for half of its cycle, and the cast cuts fractions to 0; both
    // count as standing still. At tick 15 it gives 14 km/h.
    const int speed = int(60 * qSin(phase / 4));
    m_unit.sendData(1, 4,
                    {QByteArray::number(rpm) + " rpm", boost, idleError,
                     speed > 0 ? QByteArray::number(speed) + " km/h" : QByteArray("--")});
}

void DemoScenario::runBalanceTest()
{
    m_unit.request('w', "Balance test running, engine at idle...");
    constexpr int steps = 20;
    // Twenty steps of 200 ms take at least 4 s, during which no keys are served. A stop request
    // makes pause() fail and ends the loop early, but the work box is still closed below.
    for (int step = 1; step <= steps && pause(200ms); ++step) {
        QByteArrayList values;
        // Cylinder 3 gets four times the swing, 8.80 to 11.20 against 9.70 to 10.30 for the
        // others, to match the closing message.
        for (int cylinder = 1; cylinder <= 5; ++cylinder)
            values.append(QByteArray::number(10.0 + 0.3 * qSin(step + cylinder) * (cylinder == 3 ? 4 : 1), 'f', 2));
        m_unit.sendData(1, 5, values);
        m_unit.sendProgress(6, steps, step);
    }
    m_unit.closeRequest();
    m_unit.sendText(kStatusLabel, "Cylinder 3 deviates; check injector 3");
}

void DemoScenario::readBackInjectorCodes()
{
    const auto text = m_unit.readBack(1, 5);
    m_unit.sendText(kReadBackField, text ? "Read back: " + *text : QByteArray("No answer"));
}

void DemoScenario::askAndShow(char letter, QByteArrayView question, quint8 resultLabel)
{
    // If the console does not accept the request there is no window to wait for, and the label
    // keeps its text.
    if (m_unit.request(letter, question))
        showAnswer(resultLabel);
}

void DemoScenario::showAnswer(quint8 resultLabel)
{
    const auto answer = m_unit.awaitAnswer(kAnswerTimeoutMs, kPollMs, kNoWindowMs);
    // Closed whatever the outcome, a timeout included, and before the result is written to the
    // page.
    m_unit.closeRequest();
    QByteArray text = "No window shown";
    if (answer && answer->requestAnswered()) {
        static const char *const kStates[] = {"Done", "First answer", "Second answer or cancelled"};
        // States 2 to 4 map to entries 0 to 2; requestAnswered() has already ruled out other
        // values, which would index outside the table.
        text = kStates[answer->requestState - 2];
        if (!answer->replyText.isEmpty())
            text += ": " + answer->replyText;
    }
    m_unit.sendText(resultLabel, text);
}

void DemoScenario::pickFault()
{
    if (!m_unit.request('l', "Choose a fault"))
        return;
    // The window has to be requested first, then filled, then waited for. List id 0 addresses the
    // window; the fault page's own list is id 1.
    m_unit.sendList(0, kFaults); // the list window's lines
    showAnswer(kStatusLabel);
}

void DemoScenario::storeLog()
{
    const QByteArray log = demoLog();
    // The progress box follows the 'E' frames; the save dialog comes after it.
    m_unit.request('p', "Sending the log to the PC...");
    // At no more than 120 bytes a frame, the 2560 bytes need at least 22 'E' frames, so the
    // progress box has something to follow.
    const bool pushed = m_unit.pushFile("LOG01.FU1", log, 120);
    // Closed before the result is checked, so the box goes away after a failure too and is gone
    // before the save dialog is requested.
    m_unit.closeRequest();
    if (!pushed) {
        m_unit.sendText(kStatusLabel, "Sending failed");
        return;
    }
    const bool asked = m_unit.request('s', "Logs (*.fu1)|*.fu1|All files (*.*)|*.*|");
    const auto answer = asked ? m_unit.awaitAnswer(kAnswerTimeoutMs, kPollMs, kNoWindowMs) : std::nullopt;
    m_unit.closeRequest();
    // Only state 2 counts as stored; the other answers, a timeout and a refused request all give
    // "Log not stored".
    m_unit.sendText(kStatusLabel, answer && answer->requestState == 2 ? "Log stored on the PC" : "Log not stored");
}

void DemoScenario::loadMap()
{
    // fetchFile() makes the request, waits, closes it and pulls the file, so no closeRequest() is
    // needed here. It returns nothing when the console read no file.
    const auto file = m_unit.fetchFile("Maps (*.map)|*.map|All files (*.*)|*.*|", kAnswerTimeoutMs);
    if (!file) {
        m_unit.sendText(kStatusLabel, "No map loaded");
        return;
    }
    m_unit.sendText(kStatusLabel, "Received " + QByteArray::number(file->bytes.size()) + " bytes of " + file->name
                                      + (file->complete ? "" : " (incomplete)"));
}

void DemoScenario::runTransportPad()
{
    if (!m_unit.request('a', {}))
        return;
    int position = 0;
    int speed = 0;
    // The pad is closed after 60 s even if keys are still coming; until then this loop replaces
    // the polling in serve().
    const auto until = Clock::now() + 60s;
    while (Clock::now() < until && pause(100ms)) {
        const auto status = m_unit.status();
        if (!status)
            return;
        if (status->isTransportKey()) {
            m_unit.takeKey();
            const quint8 code = status->keyBytes[1];
            if (code == 9) // ESC
                break;
            // Steps per poll for the codes 1 to 8: <<, <, <<<, >>, >, >>>, START, END.
            // STOP empties the key bytes instead of sending a code, so the unit never sees it.
            static const int kSpeeds[] = {0, -10, -1, -30, 10, 1, 30, 1, 0};
            // The speed holds until another code changes it: code 4 moves 10 a poll, so the full
            // 1000 takes 100 polls. The range check protects the table, whose entry 0 is a filler.
            if (code >= 1 && code <= 8)
                speed = kSpeeds[code];
            // START also sets a speed of 1, so the position is already 1 when this turn's progress
            // is sent.
            if (code == 7)
                position = 0;
            if (code == 8)
                position = 1000;
        }
        // Clamping makes the position rest at either end while the speed stays set: 995 plus 10
        // gives 1000.
        position = std::clamp(position + speed, 0, 1000);
        // Sent on every poll, key or not, so the position keeps moving between keys. 255 is no
        // element id of menu().
        m_unit.sendProgress(255, 1000, position);
    }
    // Reached after ESC, after the 60 s and on a stop request.
    m_unit.closeRequest();
}

} // namespace simunit
