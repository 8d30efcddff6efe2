// The mapforge window driven as a user would: it says at start what its images allow and how to add missing ones,
// choosing an entry shows its details or why it cannot be written, and GENERATE writes its map file and says where.
#include "mapforge_core/ImageLibrary.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/SyntheticMark.h"
#include "mapforge_synth/SyntheticImages.h"
#include "mapforge_window/AboutBox.h"
#include "mapforge_window/ImageFolderChooser.h"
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

#include <functional>
#include <memory>

using namespace mapforge;

namespace {

// Stands in for the save dialog: answers with a prepared path and remembers
// the name it was offered.
class ScriptedChooser : public SaveFileChooser {
public:
    QString chooseMapFile(QWidget *, const QString &proposedName) override
    {
        // The names pile up over the calls, so a test can tell how often the dialog was asked, and
        // an empty list proves it was not asked.
        m_proposedNames << proposedName;
        return m_answer;
    }

    // Left empty, it plays a cancelled dialog; init() puts it back to that before the next test.
    QString m_answer;
    QStringList m_proposedNames;
};

// Stands in for the folder dialog: answers with a prepared folder.
class ScriptedFolderChooser : public ImageFolderChooser {
public:
    QString chooseImageFolder(QWidget *, const QString &current) override
    {
        m_offered << current;
        return m_answer;
    }

    QString m_answer;
    // The folder passed in at each call, so a test can check that the dialog starts from the
    // folder in use.
    QStringList m_offered;
};

using FolderChange = std::function<void(const QString &folder)>;

// Changes the last byte of every image's synthetic mark, so the folder holds
// images that are no test data.
void removeSyntheticMarks(const QString &folder)
{
    // A QVERIFY that fails in here returns from this lambda alone and the loops go on; the test
    // must look at currentTestFailed() afterwards.
    const auto unmark = [&](const char *name, int offset) {
        QFile file(folder + u'/' + QLatin1StringView(name));
        // ReadWrite keeps the rest of the image; WriteOnly by itself would truncate the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // One changed byte is enough to spoil the mark, and the file keeps its length, so the size
        // check still accepts the image.
        QVERIFY(file.seek(offset + SyntheticMark::kLength - 1));
        QCOMPARE(file.write("x", 1), 1);
    };
    for (const CatalogueEntry &entry : MapCatalogue::entries())
        unmark(entry.name, SyntheticMark::kVariantOffset);
    // Main images carry the mark at an offset of their own, so they need a second loop.
    for (const MainImageInfo &info : MapCatalogue::mainImages())
        unmark(info.code, SyntheticMark::kMainOffset);
}

// What a modal window showed before the watcher closed it.
struct ModalSeen {
    QString title;
    QString text;
};

// Closes the next modal window that opens and records its title and text.
std::shared_ptr<ModalSeen> closeNextModal()
{
    // Shared between the caller and the timer's lambda, so the record stays valid whichever of
    // them lets go last.
    auto seen = std::make_shared<ModalSeen>();
    // Call this before the action that opens the window, because a modal window blocks its caller
    // and only a timer can still act. The timer deletes itself after closing one window; until
    // then it keeps polling, so each call needs a window to close.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
        // The cast gives null both when no modal window is open and when it is not a dialog;
        // either way the next tick tries again.
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        seen->title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            seen->text = box->text();
        // A message box shows its text in a label too, so the text can be recorded twice. Tests
        // therefore look for a part with contains() and do not compare the whole.
        for (QLabel *label : modal->findChildren<QLabel *>())
            seen->text += label->text();
        // Ends the dialog's event loop, so the call that opened it returns to the test.
        modal->reject();
        timer->deleteLater();
    });
    timer->start();
    return seen;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails the caller's size or content
    // check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets a FolderChange travel through the test data table to QFETCH. The macro specialises a
// template of the global namespace, so it must stand outside the unnamed one.
Q_DECLARE_METATYPE(FolderChange)

class TestMapforgeWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsFirstEntryAtStart();
    void saysWhatImagesAllowAtStart_data();
    void saysWhatImagesAllowAtStart();
    void choosesImageFolder();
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
    // The object names must match those the window gives its widgets; value() relies on the label
    // being there.
    QListWidget *list() const { return m_window->findChild<QListWidget *>(QStringLiteral("mapList")); }
    QString value(const char *name) const { return m_window->findChild<QLabel *>(QLatin1StringView(name))->text(); }
    QPushButton *generateButton() const { return m_window->findChild<QPushButton *>(QStringLiteral("generateButton")); }
    void clickRow(const QString &name);
    void clickGenerate();

    std::unique_ptr<QTemporaryDir> m_imageDir;
    std::unique_ptr<QTemporaryDir> m_outputDir;
    ScriptedChooser m_chooser;
    ScriptedFolderChooser m_folderChooser;
    // Declared last so that it is destroyed first: the window works with the choosers and the
    // image folder above. Tests change m_answer after the window is built and expect it to take
    // effect, so the window has to refer to these very objects.
    std::unique_ptr<MapforgeWindow> m_window;
};

void TestMapforgeWindow::initTestCase()
{
    // Points QStandardPaths at test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMapforgeWindow::init()
{
    // Replacing the pointers deletes the previous test's folders with their contents, so no image
    // or map file carries over.
    m_imageDir = std::make_unique<QTemporaryDir>();
    m_outputDir = std::make_unique<QTemporaryDir>();
    // An empty string means the set was written; otherwise QCOMPARE prints the text that came
    // back.
    QCOMPARE(SyntheticImages::writeSet(m_imageDir->path()), QString());
    m_chooser = ScriptedChooser();
    m_folderChooser = ScriptedFolderChooser();
}

void TestMapforgeWindow::cleanup()
{
    // Runs after a failed test too, so a window left open does not outlive the choosers' reset in
    // the next init().
    m_window.reset();
}

void TestMapforgeWindow::openWindow()
{
    // Tests call this themselves, after they have removed or altered images, because the checks at
    // start must see the folder in its final state.
    m_window = std::make_unique<MapforgeWindow>(m_chooser, m_folderChooser, m_imageDir->path());
    m_window->show();
    // Clicks and row positions need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMapforgeWindow::clickRow(const QString &name)
{
    const QList<QListWidgetItem *> items = list()->findItems(name, Qt::MatchExactly);
    // Fails on a missing or doubled name before first() is used on the result.
    QCOMPARE(items.size(), 1);
    // A row outside the visible part has a rectangle outside the viewport, and the click would
    // miss it.
    list()->scrollToItem(items.first());
    // The viewport takes the mouse events, and visualItemRect() is given in its coordinates.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(items.first()).center());
    QCOMPARE(list()->currentItem()->text(), name);
}

void TestMapforgeWindow::clickGenerate()
{
    QCOMPARE(generateButton()->text(), QStringLiteral("GENERATE ORBANEX MAP FILE"));
    QTest::mouseClick(generateButton(), Qt::LeftButton);
}

void TestMapforgeWindow::showsFirstEntryAtStart()
{
    openWindow();
    QCOMPARE(m_window->size(), QSize(429, 380));
    // An icon that could not be loaded gives a null pixmap.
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

void TestMapforgeWindow::saysWhatImagesAllowAtStart_data()
{
    // An empty function leaves the generator's images as init() wrote them.
    QTest::addColumn<FolderChange>("change");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("imageState"); // "%1" stands for the image folder
    QTest::addColumn<QString>("entryState"); // for the first row, sthde021-sttdp009

    const QString addThem =
        QStringLiteral("To add them, press \"Image folder...\" and choose the folder of image files named like "
                       "svdxe003-svtnp003 and svtnp003.");
    QTest::newRow("every image, none of them test data")
        << FolderChange(removeSyntheticMarks) << "Mapforge"
        << "All 49 entries have their calibration images." << QString();
    QTest::newRow("the test generator's images") << FolderChange() << "Mapforge - TEST DATA"
                                                 << "All 49 entries have their calibration images." << QString();
    // Entries share main images: taking away sttdp009 alone leaves 2 of the 49 entries incomplete.
    QTest::newRow("one main image missing")
        << FolderChange([](const QString &folder) { QVERIFY(QFile::remove(folder + QStringLiteral("/sttdp009"))); })
        << "Mapforge - TEST DATA"
        << "2 of the 49 entries lack calibration images. " + addThem
        << "Not available: The main image \"sttdp009\" is missing from the "
           "folder \"%1\".";
    QTest::newRow("one variant image of a wrong size")
        << FolderChange([](const QString &folder) {
               QFile file(folder + QStringLiteral("/sthde021-sttdp009"));
               // Cuts the image from 10778 to 100 bytes. The mark is patched afterwards and the
               // message must still say 100, so the patched byte has to lie within these 100; a
               // write past the end would lengthen the file.
               QVERIFY(file.resize(100));
               removeSyntheticMarks(folder);
           })
        << "Mapforge"
        << "1 of the 49 entries lacks calibration images. " + addThem
        << "Not available: The variant image \"sthde021-sttdp009\" is 100 bytes long instead of 10778.";
    // removeRecursively() deletes the folder itself as well, so it is made again. With no image
    // left there is no mark to find, and the title loses its TEST DATA.
    QTest::newRow("empty folder") << FolderChange([](const QString &folder) {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(folder));
    }) << "Mapforge"
                                  << "49 of the 49 entries lack calibration images. " + addThem
                                  << "Not available: The variant image \"sthde021-sttdp009\" is missing from the "
                                     "folder \"%1\". The main image \"sttdp009\" is missing from the folder \"%1\".";
    // Without the folder the reasons speak of "this program" instead of a folder, and the state
    // line first says that the folder does not exist.
    QTest::newRow("folder gone")
        << FolderChange([](const QString &folder) { QVERIFY(QDir(folder).removeRecursively()); }) << "Mapforge"
        << "The image folder \"%1\" does not exist. 49 of the 49 entries lack calibration images. " + addThem
        << "Not available: The variant image \"sthde021-sttdp009\" is missing from this "
           "program. The main image \"sttdp009\" is missing from this program.";
}

// Before anything is pressed the window says what its images allow; the
// first entry, when it cannot be written, is greyed, says why, and GENERATE
// is off.
void TestMapforgeWindow::saysWhatImagesAllowAtStart()
{
    QFETCH(FolderChange, change);
    QFETCH(QString, title);
    QFETCH(QString, imageState);
    QFETCH(QString, entryState);
    if (change)
        change(m_imageDir->path());
    // A check that fails inside the change returns from the change alone; without this the test
    // would go on with a half prepared folder.
    if (QTest::currentTestFailed())
        return;
    openWindow();

    QCOMPARE(m_window->windowTitle(), title);
    // Test data is said apart from the rest, in red, where it cannot be missed.
    const auto *warning = m_window->findChild<QLabel *>(QStringLiteral("testDataWarning"));
    // The warning shows exactly when the title carries TEST DATA. isVisible() is true only while
    // the window itself is shown, hence after openWindow().
    QCOMPARE(warning->isVisible(), title.endsWith(QStringLiteral("TEST DATA")));
    QVERIFY(warning->text().startsWith(QStringLiteral("TEST DATA: ")));
    QCOMPARE(warning->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Text without a placeholder is left alone, since arg() would print a warning for it. One
    // arg() fills both "%1" of the "empty folder" row.
    const auto withFolder = [this](const QString &text) {
        return text.contains(QStringLiteral("%1")) ? text.arg(m_imageDir->path()) : text;
    };
    QCOMPARE(value("imageState"), withFolder(imageState));
    QCOMPARE(value("entryState"), withFolder(entryState));
    // A row without an expected reason is one whose first entry can be written; the button, the
    // italics and the grey all follow from that.
    const bool available = entryState.isEmpty();
    QCOMPARE(generateButton()->isEnabled(), available);
    QCOMPARE(list()->item(0)->font().italic(), !available);
    // Compared in both directions: an entry that can be written must not have the greyed brush
    // either.
    QCOMPARE(list()->item(0)->foreground() == m_window->palette().brush(QPalette::Disabled, QPalette::Text),
             !available);
}

// A folder chosen in the window replaces the images at once and is
// remembered for the next run; cancelling the dialog changes nothing.
void TestMapforgeWindow::choosesImageFolder()
{
    // The full set is moved aside so that the window starts on an empty folder; this local keeps
    // the set on disk until the test ends.
    const std::unique_ptr<QTemporaryDir> fullSet = std::move(m_imageDir);
    const QString full = fullSet->path();
    m_imageDir = std::make_unique<QTemporaryDir>();
    // Clears what an earlier run may have remembered, so the check after the cancelled dialog
    // proves that nothing was stored.
    rememberImageFolder(QString());
    openWindow();
    QVERIFY(!generateButton()->isEnabled());
    auto *folderButton = m_window->findChild<QPushButton *>(QStringLiteral("imageFolderButton"));

    m_folderChooser.m_answer.clear();
    QTest::mouseClick(folderButton, Qt::LeftButton);
    QCOMPARE(m_folderChooser.m_offered, QStringList{m_imageDir->path()});
    QVERIFY(value("imageState").startsWith(QStringLiteral("49 of the 49 entries")));
    QCOMPARE(rememberedImageFolder(), QString());

    m_folderChooser.m_answer = full;
    QTest::mouseClick(folderButton, Qt::LeftButton);
    // Only the end is compared, which leaves room for other text before the sentence.
    QVERIFY2(value("imageState").endsWith(QStringLiteral("All 49 entries have their calibration images.")),
             qPrintable(value("imageState")));
    // The entry selected from the start becomes available without being clicked again.
    QVERIFY(generateButton()->isEnabled());
    QCOMPARE(value("entryState"), QString());
    QVERIFY(!list()->item(0)->font().italic());
    QCOMPARE(rememberedImageFolder(), full);
}

void TestMapforgeWindow::showsDetailsOfClickedRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("shown"); // vehicle, gear box, market, part number, date
    // UNCKNOWN here and UNKNOWN in the next row are two different expected texts, compared letter
    // by letter.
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
    // Same order as the "shown" column; comparing whole lists makes the failure name the position
    // that differs.
    const QStringList values{value("vehicleValue"), value("gearBoxValue"), value("marketValue"),
                             value("partNumberValue"), value("dateValue")};
    QCOMPARE(values, shown);
}

void TestMapforgeWindow::keepsOneEntrySelected_data()
{
    QTest::addColumn<bool>("byKey");
    // In an ordinary single-selection list both actions deselect the selected row. Here it has to
    // stay selected, so that GENERATE has an entry to work on.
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
    // The proposed name shows which entry GENERATE took, even though the dialog is then cancelled
    // and nothing is written.
    QCOMPARE(m_chooser.m_proposedNames, QStringList{QStringLiteral("sthle022-sttlp010.map")});
}

void TestMapforgeWindow::showsOnlyWholeRows()
{
    openWindow();
    const int rowHeight = list()->sizeHintForRow(0);
    // Guards the division below. With rows 17 pixels high, a viewport of 340 or 357 passes and one
    // of 350 fails.
    QVERIFY(rowHeight > 0);
    QCOMPARE(list()->viewport()->height() % rowHeight, 0);
}

void TestMapforgeWindow::generatesMapOfSelectedEntry()
{
    openWindow();
    clickRow(QStringLiteral("sthle022-sttlp010"));

    m_chooser.m_answer = m_outputDir->filePath(QStringLiteral("first.map"));
    clickGenerate();
    // The same entry is written twice, to show that the first run leaves the loaded images as they
    // were.
    m_chooser.m_answer = m_outputDir->filePath(QStringLiteral("second.map"));
    clickGenerate();

    QCOMPARE(m_chooser.m_proposedNames, QStringList(2, QStringLiteral("sthle022-sttlp010.map")));
    const QByteArray first = readFile(m_outputDir->filePath(QStringLiteral("first.map")));
    QCOMPARE(first.size(), 118798);
    QCOMPARE(first, SyntheticImages::mapFile(QLatin1StringView("sthle022-sttlp010")));
    QCOMPARE(readFile(m_outputDir->filePath(QStringLiteral("second.map"))), first);
    // The message names the latest file, not the first one.
    QCOMPARE(value("entryState"),
             QStringLiteral("Wrote 118798 bytes to \"%1\".").arg(m_outputDir->filePath(QStringLiteral("second.map"))));

    clickRow(QStringLiteral("sthle022-sttlp009"));
    // The message belongs to the entry just written, so selecting another clears it.
    QCOMPARE(value("entryState"), QString());
}

void TestMapforgeWindow::cancelWritesNothing()
{
    openWindow();
    m_chooser.m_answer.clear();
    clickGenerate();
    // The dialog was asked once, so it was the empty answer that stopped the write.
    QCOMPARE(m_chooser.m_proposedNames, QStringList{QStringLiteral("sthde021-sttdp009.map")});
    QVERIFY(QDir(m_outputDir->path()).isEmpty());
}

void TestMapforgeWindow::refusesEntryWithMissingImage()
{
    QVERIFY(QFile::remove(m_imageDir->filePath(QStringLiteral("sttlp010"))));
    openWindow();
    // This entry uses another main image, which shows that a missing image blocks just the entries
    // built from it.
    clickRow(QStringLiteral("sthle022-sttlp009"));
    QVERIFY(generateButton()->isEnabled());
    QCOMPARE(value("entryState"), QString());

    clickRow(QStringLiteral("sthle022-sttlp010"));
    QVERIFY(!generateButton()->isEnabled());
    QCOMPARE(value("entryState"),
             QStringLiteral("Not available: The main image \"sttlp010\" is missing from the folder \"%1\".")
                 .arg(m_imageDir->path()));

    // Reached without the button, GENERATE still writes nothing and says why.
    m_chooser.m_answer = m_outputDir->filePath(QStringLiteral("refused.map"));
    // Set up before the call, because the refusal opens its box inside generateMapFile().
    const auto seen = closeNextModal();
    m_window->generateMapFile();
    QTRY_COMPARE(seen->title, QStringLiteral("Mapforge"));
    QVERIFY2(seen->text.contains(QStringLiteral("The main image \"sttlp010\" is missing")), qPrintable(seen->text));
    // The refusal comes before the save dialog, so the user is not asked for a name in vain.
    QVERIFY(m_chooser.m_proposedNames.isEmpty());
    QVERIFY(QDir(m_outputDir->path()).isEmpty());
}

void TestMapforgeWindow::reportsFailedWrite()
{
    openWindow();
    const QString notAFolder = m_outputDir->filePath(QStringLiteral("maps"));
    // A plain file where the path needs a folder makes the write fail for every user; a folder
    // without write permission would not stop root.
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_chooser.m_answer = notAFolder + QStringLiteral("/sthde021-sttdp009.map");

    const auto seen = closeNextModal();
    clickGenerate();

    QCOMPARE(seen->title, QStringLiteral("Mapforge"));
    QVERIFY2(seen->text.contains(m_chooser.m_answer), qPrintable(seen->text));
    // A failed write must leave no "Wrote ..." message behind.
    QCOMPARE(value("entryState"), QString());
    QVERIFY(m_window->isVisible());
}

void TestMapforgeWindow::showsAboutBox()
{
    openWindow();
    const QList<QAction *> actions = m_window->actions();
    QCOMPARE(m_window->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(!actions.isEmpty());
    // With this policy the window's own actions form its context menu, and the last one is the
    // About entry.
    QCOMPARE(actions.last()->text(), QStringLiteral("&About Mapforge..."));

    const auto seen = closeNextModal();
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("aboutButton")), Qt::LeftButton);
    QCOMPARE(seen->title, QStringLiteral("About Mapforge"));
    QVERIFY2(seen->text.contains(QStringLiteral("Mapforge Version 1.0")), qPrintable(seen->text));

    // The watcher keeps just title and text, so the icon is checked on a second box that is never
    // shown.
    AboutBox box;
    QVERIFY(!box.findChild<QLabel *>(QStringLiteral("aboutIcon"))->pixmap().isNull());
}

void TestMapforgeWindow::escapeClosesWindow()
{
    openWindow();
    // Sent to the list and not to the window, so the key has to get through from the child widget.
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(TestMapforgeWindow)
#include "tst_mapforgewindow.moc"
