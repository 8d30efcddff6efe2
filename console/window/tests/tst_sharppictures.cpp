// The console's pictures on a 200 % screen: the icons, the logo and the status lamp are drawn at the screen's
// device pixel ratio, not scaled up from pictures made for 100 %.
#include "testing/ConsoleTestAccess.h"
#include "testing/MemoryPort.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "window/COrbanexNewDlg.h"
#include "window/ConsoleArt.h"
#include "window/PageIcons.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace orbanex;

Q_DECLARE_METATYPE(std::function<QIcon()>)

namespace {

constexpr int kRatio = 2;

// Aligned 2 x 2 blocks of the area that are not one colour. A picture made for
// 100 % and scaled up to 200 % has none.
int blocksWithDetail(const QImage &screen, const QRect &logical)
{
    int detailed = 0;
    for (int y = logical.top() * kRatio; y < (logical.top() + logical.height()) * kRatio; y += kRatio) {
        for (int x = logical.left() * kRatio; x < (logical.left() + logical.width()) * kRatio; x += kRatio) {
            const QRgb corner = screen.pixel(x, y);
            if (screen.pixel(x + 1, y) != corner || screen.pixel(x, y + 1) != corner
                || screen.pixel(x + 1, y + 1) != corner)
                ++detailed;
        }
    }
    return detailed;
}

} // namespace

class TestSharpPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconsAreDrawnAtTheScreensRatio_data();
    void iconsAreDrawnAtTheScreensRatio();
    void logoAndLampHaveDetailFinerThanALogicalPixel();
};

void TestSharpPictures::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(qApp->devicePixelRatio(), qreal(kRatio));
}

void TestSharpPictures::iconsAreDrawnAtTheScreensRatio_data()
{
    QTest::addColumn<std::function<QIcon()>>("icon");
    QTest::newRow("program") << std::function<QIcon()>(ConsoleArt::ProgramIcon);
    QTest::newRow("info button") << std::function<QIcon()>(ConsoleArt::InfoIcon);
    QTest::newRow("Com setting button") << std::function<QIcon()>(ConsoleArt::ComSettingIcon);
    QTest::newRow("Change button") << std::function<QIcon()>([] { return ConsoleArt::ChangeIcon(2); });
    QTest::newRow("page icon") << std::function<QIcon()>([] { return PageIcons::icon(PageIcons::FirstResource); });
}

// The buttons show their icons at 40 x 40 and the menu at up to 80 x 80 logical
// pixels: 160 device pixels here, more than any one picture made beforehand.
void TestSharpPictures::iconsAreDrawnAtTheScreensRatio()
{
    QFETCH(std::function<QIcon()>, icon);
    for (const int side : {32, 40, 80}) {
        const QPixmap pixmap = icon().pixmap(QSize(side, side), kRatio);
        QCOMPARE(pixmap.devicePixelRatio(), qreal(kRatio));
        QCOMPARE(pixmap.size(), QSize(side, side) * kRatio);
        QVERIFY(blocksWithDetail(pixmap.toImage(), QRect(0, 0, side, side)) > 0);
    }
}

void TestSharpPictures::logoAndLampHaveDetailFinerThanALogicalPixel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("orbanex.cfg"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("COM01,2") == 7);
    file.close();
    ScriptedPortDiscovery discovery;
    discovery.usbSerialDriverRegistered = false;
    ScriptedHotplugMonitor hotplug;
    ScriptedDialogs dialogs;
    COrbanexNewDlg window(
        ConsoleContext{std::make_unique<MemoryPort>(), discovery, hotplug, dialogs, ConfigFile(config), {}});
    window.Initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage screen = window.grab().toImage();
    QCOMPARE(screen.size(), window.size() * kRatio);
    QVERIFY(blocksWithDetail(screen, QRect(0, 0, ConsoleArt::kLogoWidth, ConsoleArt::kLogoHeight)) > 200);
    const QRect lamp = ConsoleTestAccess(window).statusPicture().geometry();
    QCOMPARE(lamp.size(), QSize(15, 15));
    QVERIFY(blocksWithDetail(screen, lamp) > 10);
}

int main(int argc, char *argv[])
{
    // The whole program runs on a 200 % screen.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
    QApplication app(argc, argv);
    TestSharpPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharppictures.moc"
