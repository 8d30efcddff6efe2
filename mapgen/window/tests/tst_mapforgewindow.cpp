// The mapforge window driven as a user would: choosing an entry shows its details and GENERATE writes its map file.
#include "mapforge_core/CatalogueImages.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapWriter.h"
#include "mapforge_synth/SyntheticImages.h"
#include "mapforge_window/AboutBox.h"
#include "mapforge_window/MapforgeWindow.h"
#include "mapforge_window/SaveFileChooser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace mapforge;

namespace {

// Stands in for the save dialog: answers with a prepared path and remembers
// the name it was offered.
class ScriptedChooser : public SaveFileChooser {
public:
    QString chooseMapFile(QWidget *, const QString &proposedName) override
    {
        m_proposedNames << proposedName;
        return m_answer;
    }

    QString m_answer;
    QStringList m_proposedNames;
};

// What a modal window showed before the watcher closed it.
struct ModalSeen {
    QString title;
    QString text;
};

// Closes the next modal window that opens and records its title and text.
std::shared_ptr<ModalSeen> closeNextModal()
{
    auto seen = std::make_shared<ModalSeen>();
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        seen->title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            seen->text = box->text();
        for (QLabel *label : modal->findChildren<QLabel *>())
            seen->text += label->text();
        modal->reject();
        timer->deleteLater();
    });
    timer->start();
    return seen;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray expectedMap(const char *entryName)
{
    const CatalogueEntry &entry = MapCatalogue::entries().at(*MapCatalogue::findEntry(QLatin1StringView(entryName)));
    const MainImageInfo &main =
        MapCatalogue::mainImages().at(*MapCatalogue::findMainImage(MapCatalogue::mainImageCodeOf(entry)));
    return buildMapFile(SyntheticImages::mainImage(main), SyntheticImages::variantImage(entry)).bytes;
}

} // namespace

class TestMapforgeWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsFirstEntryAtStart();
    void showsDetailsOfClickedRow_data();
    void showsDetailsOfClickedRow();
    void keepsOneEntrySelected_data();
    void keepsOneEntrySelected();
    void showsOnlyWholeRows();
    void generatesMapOfSelectedEntry();
    void cancelWritesNothing();
    void refusesEntryWithMissingImage();
    void reportsFailedWrite();
    void showsAboutBox();
    void escapeClosesWindow();

private:
    void openWindow();
    QListWidget *list() const { return m_window->findChild<QListWidget *>(QStringLiteral("mapList")); }
    QString value(const char *name) const { return m_window->findChild<QLabel *>(QLatin1StringView(name))->text(); }
    void clickRow(const QString &name);
    void clickGenerate();

    std::unique_ptr<QTemporaryDir> m_imageDir;
    std::unique_ptr<QTemporaryDir> m_outputDir;
    std::unique_ptr<CatalogueImages> m_images;
    ScriptedChooser m_chooser;
    std::unique_ptr<MapforgeWindow> m_window;
};

void TestMapforgeWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestMapforgeWindow::init()
{
    m_imageDir = std::make_unique<QTemporaryDir>();
    m_outputDir = std::make_unique<QTemporaryDir>();
    QCOMPARE(SyntheticImages::writeSet(m_imageDir->path()), QString());
    m_chooser = ScriptedChooser();
}

void TestMapforgeWindow::cleanup()
{
    m_window.reset();
    m_images.reset();
}

void TestMapforgeWindow::openWindow()
{
    m_images = std::make_unique<CatalogueImages>(FolderImageSource(m_imageDir->path()));
    m_window = std::make_unique<MapforgeWindow>(*m_images, m_chooser);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMapforgeWindow::clickRow(const QString &name)
{
    const QList<QListWidgetItem *> items = list()->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list()->scrollToItem(items.first());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(items.first()).center());
    QCOMPARE(list()->currentItem()->text(), name);
}

void TestMapforgeWindow::clickGenerate()
{
    auto *button = m_window->findChild<QPushButton *>(QStringLiteral("generateButton"));
    QCOMPARE(button->text(), QStringLiteral("GENERATE ORBANEX MAP FILE"));
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestMapforgeWindow::showsFirstEntryAtStart()
{
    openWindow();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Mapforge"));
    QCOMPARE(m_window->size(), QSize(429, 275));
    QVERIFY(!m_window->windowIcon().pixmap(32, 32).isNull());

    QCOMPARE(list()->count(), MapCatalogue::kEntryCount);
    QCOMPARE(list()->item(0)->text(), QStringLiteral("sthde021-sttdp009"));
    QCOMPARE(list()->item(list()->count() - 1)->text(), QStringLiteral("swdxr004-swtnp006"));
    QCOMPARE(list()->selectedItems(), QList<QListWidgetItem *>{list()->item(0)});

    QCOMPARE(value("vehicleValue"), QStringLiteral("UNKNOWN"));
    QCOMPARE(value("gearBoxValue"), QStringLiteral("MANUAL"));
    QCOMPARE(value("marketValue"), QStringLiteral("EUROPE"));
    QCOMPARE(value("partNumberValue"), QStringLiteral("NNN000120"));
    QCOMPARE(value("dateValue"), QStringLiteral("20-09-2001"));
}

void TestMapforgeWindow::showsDetailsOfClickedRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("shown"); // vehicle, gear box, market, part number, date
    QTest::newRow("market fallback") << "svdxg003-svtnp006"
                                     << QStringList{"DISCO", "MANUAL", "UNCKNOWN", "NNN500250", "19-11-2002"};
    QTest::newRow("unknown vehicle") << "surdk004-sutzp004"
                                     << QStringList{"UNKNOWN", "AUTO", "KOREA", "NNN000130", "20-09-2001"};
    QTest::newRow("japan") << "svloj002-svtnp003"
                           << QStringList{"DEF-110", "MANUAL", "JAPAN", "NNN000120", "22-12-2002"};
}

void TestMapforgeWindow::showsDetailsOfClickedRow()
{
    QFETCH(QString, row);
    QFETCH(QStringList, shown);
    openWindow();
    clickRow(row);
    const QStringList values{value("vehicleValue"), value("gearBoxValue"), value("marketValue"),
                             value("partNumberValue"), value("dateValue")};
    QCOMPARE(values, shown);
}

void TestMapforgeWindow::keepsOneEntrySelected_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Ctrl+click on the selected row") << false;
    QTest::newRow("Ctrl+Space") << true;
}

void TestMapforgeWindow::keepsOneEntrySelected()
{
    QFETCH(bool, byKey);
    openWindow();
    clickRow(QStringLiteral("sthle022-sttlp010"));
    QListWidgetItem *row = list()->currentItem();
    if (byKey)
        QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
    else
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list()->visualItemRect(row).center());

    QCOMPARE(list()->selectedItems(), QList<QListWidgetItem *>{row});
    m_chooser.m_answer.clear();
    clickGenerate();
    QCOMPARE(m_chooser.m_proposedNames, QStringList{QStringLiteral("sthle022-sttlp010.map")});
}

void TestMapforgeWindow::showsOnlyWholeRows()
{
    openWindow();
    const int rowHeight = list()->sizeHintForRow(0);
    QVERIFY(rowHeight > 0);
    QCOMPARE(list()->viewport()->height() % rowHeight, 0);
}

void TestMapforgeWindow::generatesMapOfSelectedEntry()
{
    openWindow();
    clickRow(QStringLiteral("sthle022-sttlp010"));

    m_chooser.m_answer = m_outputDir->filePath(QStringLiteral("first.map"));
    clickGenerate();
    m_chooser.m_answer = m_outputDir->filePath(QStringLiteral("second.map"));
    clickGenerate();

    QCOMPARE(m_chooser.m_proposedNames, QStringList(2, QStringLiteral("sthle022-sttlp010.map")));
    const QByteArray first = readFile(m_outputDir->filePath(QStringLiteral("first.map")));
    QCOMPARE(first.size(), 118798);
    QCOMPARE(first, expectedMap("sthle022-sttlp010"));
    QCOMPARE(readFile(m_outputDir->filePath(QStringLiteral("second.map"))), first);
}

void TestMapforgeWindow::cancelWritesNothing()
{
    openWindow();
    m_chooser.m_answer.clear();
    clickGenerate();
    QCOMPARE(m_chooser.m_proposedNames, QStringList{QStringLiteral("sthde021-sttdp009.map")});
    QVERIFY(QDir(m_outputDir->path()).isEmpty());
}

void TestMapforgeWindow::refusesEntryWithMissingImage()
{
    QVERIFY(QFile::remove(m_imageDir->filePath(QStringLiteral("sttlp010"))));
    openWindow();
    const QListWidgetItem *row = list()->findItems(QStringLiteral("sthle022-sttlp010"), Qt::MatchExactly).value(0);
    QVERIFY(row->toolTip().contains(QStringLiteral("\"sttlp010\"")));
    QVERIFY(list()->findItems(QStringLiteral("sthle022-sttlp009"), Qt::MatchExactly).value(0)->toolTip().isEmpty());

    clickRow(QStringLiteral("sthle022-sttlp010"));
    m_chooser.m_answer = m_outputDir->filePath(QStringLiteral("refused.map"));
    const auto seen = closeNextModal();
    clickGenerate();

    QCOMPARE(seen->title, QStringLiteral("Mapforge"));
    QVERIFY2(seen->text.contains(QStringLiteral("The main image \"sttlp010\" is not built into this program.")),
             qPrintable(seen->text));
    QVERIFY(m_chooser.m_proposedNames.isEmpty());
    QVERIFY(QDir(m_outputDir->path()).isEmpty());
}

void TestMapforgeWindow::reportsFailedWrite()
{
    openWindow();
    const QString notAFolder = m_outputDir->filePath(QStringLiteral("maps"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_chooser.m_answer = notAFolder + QStringLiteral("/sthde021-sttdp009.map");

    const auto seen = closeNextModal();
    clickGenerate();

    QCOMPARE(seen->title, QStringLiteral("Mapforge"));
    QVERIFY2(seen->text.contains(m_chooser.m_answer), qPrintable(seen->text));
    QVERIFY(m_window->isVisible());
}

void TestMapforgeWindow::showsAboutBox()
{
    openWindow();
    const QList<QAction *> actions = m_window->actions();
    QCOMPARE(m_window->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(!actions.isEmpty());
    QCOMPARE(actions.last()->text(), QStringLiteral("&About Mapforge..."));

    const auto seen = closeNextModal();
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("aboutButton")), Qt::LeftButton);
    QCOMPARE(seen->title, QStringLiteral("About Mapforge"));
    QVERIFY2(seen->text.contains(QStringLiteral("Mapforge Version 1.0")), qPrintable(seen->text));

    AboutBox box;
    QVERIFY(!box.findChild<QLabel *>(QStringLiteral("aboutIcon"))->pixmap().isNull());
}

void TestMapforgeWindow::escapeClosesWindow()
{
    openWindow();
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(TestMapforgeWindow)
#include "tst_mapforgewindow.moc"
