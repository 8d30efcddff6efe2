// A named port whose device goes away and comes back: the console shows the unit lost at
// once, with the busy lamp, and carries on by itself over the device that appears under
// the same path, its menu kept and the unit's second hello answered as a reconnection.
#include "ConsoleRig.h"
#include "supervision/ConnectionSupervisor.h"
#include "window/StatusLamp.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace orbanex;
using namespace orbanex::e2e;
using namespace simunit;

namespace {

MenuDescription smallMenu()
{
    MenuDescription menu;
    menu.branch("Engine").item("Live data", 5, 2).endBranch();
    menu.page(5).label(1, {2, 2, 40, 8}, "RPM");
    return menu;
}

// How the device goes away.
enum class Pull {
    LinkRemoved,         // the path is removed; the line itself stays up
    LineHungUp,          // the line is hung up; the path stays, leading nowhere
    LinkRemovedAndHungUp // both, as pulling a USB adapter does
};

} // namespace

class TestPulledCable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pulledAndPutBack_data();
    void pulledAndPutBack();
};

void TestPulledCable::pulledAndPutBack_data()
{
    QTest::addColumn<Pull>("pull");
    QTest::newRow("link removed") << Pull::LinkRemoved;
    QTest::newRow("line hung up") << Pull::LineHungUp;
    QTest::newRow("link removed and line hung up") << Pull::LinkRemovedAndHungUp;
}

void TestPulledCable::pulledAndPutBack()
{
    QFETCH(Pull, pull);
    ConsoleRig rig(smallMenu());
    const QString device = rig.folder.filePath(QStringLiteral("unit"));
    rig.deviceLink = device;
    QVERIFY(rig.start());
    QVERIFY(rig.connectAndUpload());
    ConsoleTestAccess console(*rig.window);
    const auto status = [&] { return console.statusLine().text(); };
    const auto lamp = [&] { return console.statusPicture().picture(); };
    QTRY_COMPARE_WITH_TIMEOUT(lamp(), StatusPicture::Ready, kAnswerTimeoutMs);

    // Far sooner than the failed reads of a silent line would take (about 50 s).
    if (pull != Pull::LineHungUp)
        QVERIFY(QFile::remove(device));
    if (pull != Pull::LinkRemoved) {
        rig.unit.reset();
        rig.line.close();
    }
    QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kNotConnected, kAnswerTimeoutMs);
    QCOMPARE(lamp(), StatusPicture::Busy);
    QVERIFY(!console.IsPortOpen());
    QVERIFY(console.supervisor().waitingForLine());

    // Another terminal under the same path, as a replugged adapter gets.
    PtyLine replugged;
    QVERIFY(replugged.open());
    QFile::remove(device);
    QVERIFY(QFile::link(replugged.slavePath(), device));
    QTRY_VERIFY_WITH_TIMEOUT(console.IsPortOpen() && replugged.consoleAttached(), kAnswerTimeoutMs);
    QCOMPARE(status(), SupervisionText::kOpen);
    QCOMPARE(lamp(), StatusPicture::Ready);

    SimulatedUnit unit(replugged);
    const auto answer = testsupport::runWhileServingEvents([&unit] { return unit.hello(64); },
                                                           std::chrono::milliseconds(kUnitWorkTimeoutMs));
    QCOMPARE(answer, SimulatedUnit::HelloResult::SessionRunning);
    QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kConnected, kAnswerTimeoutMs);
    const auto polled = testsupport::runWhileServingEvents([&unit] { return unit.status().has_value(); },
                                                           std::chrono::milliseconds(kUnitWorkTimeoutMs));
    QVERIFY(polled);
    const int pages = console.session().withModels([](const SessionModels &models) { return models.menu.pageCount(); });
    QCOMPARE(pages, 1);
    QVERIFY(rig.dialogs.told.isEmpty());

    rig.window.reset();
}

QTEST_MAIN(TestPulledCable)
#include "tst_pulledcable.moc"
