/*
 * Runs the main window: it lists the catalogue, shows the details of the current entry and writes
 * its map file. A change of the current row goes to applySelection, which fills m_selection;
 * generateMapFile later works from that and not from the list. The images come from m_library,
 * which is replaced as a whole when another folder is chosen, after which the row styles, the info
 * area and the selection are brought up to date. The constructor must create the controls before
 * it fills the list, because filling it already triggers the first selection.
 */
#include "mapforge_window/MapforgeWindow.h"

#include "mapforge_core/ImageLibrary.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapFileSaver.h"
#include "mapforge_window/AboutBox.h"
#include "mapforge_window/DialogUnits.h"
#include "mapforge_window/ImageFolderChooser.h"
#include "mapforge_window/ProgramIcon.h"
#include "mapforge_window/SaveFileChooser.h"
#include "safefile_widgets/PlainMessage.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mapforge {

namespace {

QLabel *addLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// A line of the info area. Its texts carry file names and bytes read from
// images, so they are shown as they are, never read as markup.
QLabel *addInfoLine(QVBoxLayout *area, const char *objectName)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1StringView(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->addWidget(label);
    return label;
}

// The catalogue index kept in the item. The row number cannot serve for this, because the list
// sorts itself by name.
int entryIndexOf(const QListWidgetItem *item)
{
    return item->data(Qt::UserRole).toInt();
}

} // namespace

MapforgeWindow::MapforgeWindow(SaveFileChooser &saveChooser, ImageFolderChooser &folderChooser,
                               const QString &imageFolder, QWidget *parent)
    : QDialog(parent),
      m_saveChooser(saveChooser),
      m_folderChooser(folderChooser),
      m_library(std::make_unique<ImageLibrary>(imageFolder))
{
    setWindowIcon(programIcon());
    setFont(DialogUnits::dialogFont());
    // The controls are placed at fixed positions rather than by a layout, so the window must keep
    // its size: 286 by 234 units are 429 by 380 pixels.
    setFixedSize(DialogUnits::size(286, 234));

    // The order matters: fillList needs the list and the value labels, and showImageState goes
    // through the rows that fillList added.
    createControls();
    fillList();
    showImageState();
}

// Defined here because the header only forward-declares ImageLibrary, and deleting it through
// unique_ptr needs the complete type.
MapforgeWindow::~MapforgeWindow() = default;

QString MapforgeWindow::programName()
{
    return QStringLiteral("Mapforge");
}

// Makes an empty sunken box for one detail of the selected entry; applySelection fills in the
// text. The object name lets other code find the label.
QLabel *MapforgeWindow::addValue(const char *objectName, int left, int top, int width)
{
    auto *value = new QLabel(this);
    value->setObjectName(QLatin1StringView(objectName));
    value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    value->setGeometry(DialogUnits::rect(left, top, width, 9));
    return value;
}

// Creates the widgets and connects them, but leaves the list and the value boxes empty. Positions
// are in dialog units, and tab order follows the order of creation.
void MapforgeWindow::createControls()
{
    using DialogUnits::rect;
    addLabel(this, QStringLiteral("Map name"), rect(6, 6, 82, 11));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("mapList"));
    m_list->setGeometry(rect(6, 18, 137, 144));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    // Keeps the rows in name order as they are added, so a row's position may differ from its
    // catalogue index.
    m_list->setSortingEnabled(true);
    // Connected before fillList runs, so choosing the first row there also fills the value boxes.
    connect(m_list, &QListWidget::currentTextChanged, this, &MapforgeWindow::applySelection);
    // Ctrl+click and Ctrl+Space take the selection away in a single-selection
    // list; GENERATE always works on the entry shown, so it stays selected.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // Selecting the item again raises this signal once more, but then the selection is not
        // empty and the handler does nothing.
        if (m_list->selectedItems().isEmpty() && m_list->currentItem())
            m_list->currentItem()->setSelected(true);
    });

    // The captions reach up to their value boxes: the free sans serif runs a
    // little wider than the font the layout was measured in.
    addLabel(this, QStringLiteral("VEHICLE"), rect(150, 24, 41, 9));
    m_vehicle = addValue("vehicleValue", 192, 24, 89);
    addLabel(this, QStringLiteral("GEAR BOX"), rect(150, 36, 41, 9));
    m_gearBox = addValue("gearBoxValue", 192, 36, 89);
    addLabel(this, QStringLiteral("MARKET"), rect(150, 48, 41, 9));
    m_market = addValue("marketValue", 192, 48, 89);
    addLabel(this, QStringLiteral("ECU PART NUMBER"), rect(150, 66, 71, 9));
    m_partNumber = addValue("partNumberValue", 222, 66, 59);
    addLabel(this, QStringLiteral("DATE"), rect(150, 84, 71, 9));
    m_date = addValue("dateValue", 222, 84, 59);

    QLabel *hint = addLabel(this,
                            QStringLiteral("Click this button to generate ORIGINAL Td5 map file in ORBANEX format "
                                           "with the characteristics shown in this window"),
                            rect(159, 100, 120, 33));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_generate = new QPushButton(QStringLiteral("GENERATE ORBANEX MAP FILE"), this);
    m_generate->setObjectName(QStringLiteral("generateButton"));
    m_generate->setGeometry(rect(156, 138, 126, 24));
    connect(m_generate, &QPushButton::clicked, this, &MapforgeWindow::generateMapFile);

    // There is no window system menu to extend here, so the About command sits
    // in the window's context menu, on F1, and on a button in the free corner.
    auto *about = new QAction(QStringLiteral("&About Mapforge..."), this);
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &MapforgeWindow::showAbout);
    // Adding the action to the window makes its shortcut work there and puts it in the context
    // menu, which the policy below builds from the window's actions.
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *aboutButton = new QPushButton(about->text(), this);
    aboutButton->setObjectName(QStringLiteral("aboutButton"));
    // In a dialog, push buttons can become the default button that Enter presses. Turning this off
    // here and for the folder button leaves that role to GENERATE.
    aboutButton->setAutoDefault(false);
    aboutButton->setGeometry(rect(192, 4, 89, 13));
    // Goes through the action, so the button, the menu and the shortcut all end in showAbout.
    connect(aboutButton, &QPushButton::clicked, about, &QAction::trigger);

    auto *folderButton = new QPushButton(QStringLiteral("Image folder..."), this);
    folderButton->setObjectName(QStringLiteral("imageFolderButton"));
    folderButton->setAutoDefault(false);
    folderButton->setGeometry(rect(100, 4, 88, 13));
    connect(folderButton, &QPushButton::clicked, this, &MapforgeWindow::chooseImageFolder);

    // The info area below the list and the button, lines stacked from the top:
    // the test-data warning when it applies, what the images allow, then what
    // concerns the selected entry or the last GENERATE.
    auto *infoArea = new QWidget(this);
    infoArea->setGeometry(rect(6, 166, 275, 64));
    auto *lines = new QVBoxLayout(infoArea);
    lines->setContentsMargins(0, 0, 0, 0);
    // The text is set once here; showImageState only shows or hides the line. While hidden it
    // takes no room, so the lines below move up.
    m_testDataWarning = addInfoLine(lines, "testDataWarning");
    m_testDataWarning->setText(QStringLiteral(
        "TEST DATA: these images were made for testing. Maps written from them hold no calibration; never load them "
        "into a unit."));
    // Changes a copy of the window's palette, so only this label turns red.
    QPalette warningPalette = palette();
    warningPalette.setColor(QPalette::WindowText, Qt::red);
    m_testDataWarning->setPalette(warningPalette);
    QFont bold = font();
    bold.setBold(true);
    m_testDataWarning->setFont(bold);
    m_imageState = addInfoLine(lines, "imageState");
    m_entryState = addInfoLine(lines, "entryState");
    // Takes up the spare height at the bottom, so the lines stay together at the top.
    lines->addStretch();
}

void MapforgeWindow::fillList()
{
    const auto &entries = MapCatalogue::entries();
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        auto *item = new QListWidgetItem(QString::fromLatin1(entries[i].name));
        // Stored before the item joins the list, since sorting may put it at another row than i.
        item->setData(Qt::UserRole, i);
        m_list->addItem(item);
    }
    // Makes the first row in sorted order current, so an entry is shown from the start and
    // m_selection is set before GENERATE can be pressed.
    m_list->setCurrentRow(0);
    // Has to come after the rows are added, as it measures the first of them and divides by its
    // height.
    fitListToWholeRows();
}

// Lets the user choose another image folder and switches to it at once. Cancelling changes
// nothing.
void MapforgeWindow::chooseImageFolder()
{
    const QString folder = m_folderChooser.chooseImageFolder(this, m_library->folder());
    if (folder.isEmpty())
        return;
    useImageFolder(folder);
    // A folder with a problem is still used for this session, so the info area can say what is
    // wrong, but it is not remembered for the next start.
    if (m_library->folderProblem().isEmpty())
        rememberImageFolder(m_library->folder());
}

void MapforgeWindow::useImageFolder(const QString &folder)
{
    // This destroys the old library, so references obtained from its images() must not be used
    // after this line.
    m_library = std::make_unique<ImageLibrary>(folder);
    showImageState();
    // The current row has not changed, so the list sends no signal. Without this call the GENERATE
    // button and the entry line would still reflect the old folder.
    if (const QListWidgetItem *current = m_list->currentItem())
        applySelection(current->text());
}

// Greys the entries that cannot be written and says in the title and the info
// area how many they are, how to add their images, and whether the maps would
// be test data.
void MapforgeWindow::showImageState()
{
    const CatalogueImages &images = m_library->images();
    QFont italic = font();
    italic.setItalic(true);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (images.isAvailable(entryIndexOf(item))) {
            // An empty value removes the item's own colour and font, so an entry greyed for an
            // earlier folder looks normal again once its images are there.
            item->setData(Qt::ForegroundRole, QVariant());
            item->setData(Qt::FontRole, QVariant());
        } else {
            // Only the looks change. The row can still be selected, and applySelection then shows
            // why it is not available.
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setFont(italic);
        }
    }

    m_testDataWarning->setVisible(images.holdsTestData());
    QStringList lines;
    // A folder problem comes first and does not replace the count after it, since built-in images
    // may still make entries available.
    if (!m_library->folderProblem().isEmpty())
        lines << m_library->folderProblem();
    if (const int unavailable = images.unavailableCount(); unavailable > 0) {
        lines << QStringLiteral("%1 of the %2 entries %3 calibration images. To add them, press \"Image "
                                "folder...\" and choose the folder of image files named like svdxe003-svtnp003 "
                                "and svtnp003.")
                     .arg(unavailable)
                     .arg(MapCatalogue::kEntryCount)
                     .arg(unavailable == 1 ? QStringLiteral("lacks") : QStringLiteral("lack"));
    } else {
        lines << QStringLiteral("All %1 entries have their calibration images.").arg(MapCatalogue::kEntryCount);
    }
    m_imageState->setText(lines.join(u' '));
    // Set in both cases, so the mark goes away when the user moves from test images to another
    // folder.
    setWindowTitle(images.holdsTestData() ? programName() + QStringLiteral(" - TEST DATA") : programName());
}

void MapforgeWindow::fitListToWholeRows()
{
    // The list keeps its top and gives up the part of a row that would show
    // cut in half at the bottom.
    const int rowHeight = m_list->sizeHintForRow(0);
    const int frame = 2 * m_list->frameWidth();
    // Whole division drops the partial row. The list starts 234 pixels high; with rows of 15 and a
    // frame of 1 on both sides, (234 - 2) / 15 gives 15 rows and a new height of 227.
    const int rows = (m_list->height() - frame) / rowHeight;
    m_list->resize(m_list->width(), rows * rowHeight + frame);
}

// Shows the details the selection rule finds for a row and decides whether GENERATE can be used.
// It also runs after a folder change with the same row, and it replaces whatever the last GENERATE
// left in the entry line.
void MapforgeWindow::applySelection(const QString &rowText)
{
    m_selection = applySelectionRule(rowText);
    m_vehicle->setText(m_selection.vehicle);
    m_gearBox->setText(m_selection.gearBox);
    m_market->setText(m_selection.market);
    m_partNumber->setText(m_selection.partNumber);
    m_date->setText(m_selection.date);

    const CatalogueImages &images = m_library->images();
    // The index is tested first because the rule may find no entry for the text, and an empty
    // optional must not be dereferenced.
    const bool available = m_selection.entryIndex && images.isAvailable(*m_selection.entryIndex);
    m_generate->setEnabled(available);
    // A reason is shown only for a catalogue entry whose images do not allow a map; in the other
    // cases an old message is removed.
    if (available || !m_selection.entryIndex)
        m_entryState->clear();
    else
        m_entryState->setText(QStringLiteral("Not available: %1").arg(images.problem(*m_selection.entryIndex)));
}

// Builds the map first and asks for a path only when there is something to save. Each failure is
// shown in a message box and ends the method; cancelling the save dialog ends it silently.
void MapforgeWindow::generateMapFile()
{
    // The button is disabled in this case, but the method is a public slot and can be called
    // without it.
    if (!m_selection.entryIndex) {
        showMessage(
            QStringLiteral("No map file was written: \"%1\" is not in the catalogue.").arg(m_selection.entryName));
        return;
    }
    const CatalogueImages &images = m_library->images();
    const std::optional<MapFile> map = images.buildMap(*m_selection.entryIndex);
    if (!map) {
        // Both texts are filled in by a single arg call, so a percent sign with a digit in the
        // first is not taken for a place marker when the second goes in.
        showMessage(QStringLiteral("No map file was written for %1. %2")
                        .arg(m_selection.entryName, images.problem(*m_selection.entryIndex)));
        return;
    }
    const QString path = m_saveChooser.chooseMapFile(this, map->proposedName);
    if (path.isEmpty())
        return;
    if (const QString error = saveMapFile(path, map->bytes); !error.isEmpty()) {
        // Removes the line about an earlier successful save, which could otherwise be read as the
        // result of this attempt.
        m_entryState->clear();
        showMessage(error);
        return;
    }
    // The size is filled in before the path, so a "%1" or "%2" in a file name stays as it is.
    m_entryState->setText(
        QStringLiteral("Wrote %1 bytes to \"%2\".").arg(map->bytes.size()).arg(QDir::toNativeSeparators(path)));
}

void MapforgeWindow::showAbout()
{
    // The box lives on the stack, and exec returns only after it is closed, so nothing is left to
    // delete.
    AboutBox about(this);
    about.exec();
}

void MapforgeWindow::showMessage(const QString &text)
{
    // The text can hold file names and image problems, so it goes to the helper for plain messages
    // under the program's name.
    safefile::showPlainMessage(this, QMessageBox::Warning, programName(), text);
}

} // namespace mapforge
