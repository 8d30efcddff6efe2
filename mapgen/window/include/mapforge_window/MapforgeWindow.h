#pragma once

#include "mapforge_core/SelectionRule.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace mapforge {

class ImageFolderChooser;
class ImageLibrary;
class SaveFileChooser;

// The program's one window: the sorted list of catalogue entries, what the
// selected entry is for, the button that writes its map file, and an info
// area that says what the images allow and what the last GENERATE wrote.
class MapforgeWindow : public QDialog {
    Q_OBJECT

public:
    // imageFolder: the folder whose images complete the built-in ones; empty for none.
    MapforgeWindow(SaveFileChooser &saveChooser, ImageFolderChooser &folderChooser, const QString &imageFolder,
                   QWidget *parent = nullptr);
    ~MapforgeWindow() override;

    static QString programName();

public slots:
    void generateMapFile();
    void chooseImageFolder();
    void showAbout();

private:
    void createControls();
    void fillList();
    void useImageFolder(const QString &folder);
    void showImageState();
    void fitListToWholeRows();
    void applySelection(const QString &rowText);
    void showMessage(const QString &text);
    QLabel *addValue(const char *objectName, int left, int top, int width);

    SaveFileChooser &m_saveChooser;
    ImageFolderChooser &m_folderChooser;
    std::unique_ptr<ImageLibrary> m_library;
    SelectionDetails m_selection;

    QListWidget *m_list = nullptr;
    QLabel *m_vehicle = nullptr;
    QLabel *m_gearBox = nullptr;
    QLabel *m_market = nullptr;
    QLabel *m_partNumber = nullptr;
    QLabel *m_date = nullptr;
    QPushButton *m_generate = nullptr;
    QLabel *m_testDataWarning = nullptr;
    QLabel *m_imageState = nullptr;
    QLabel *m_entryState = nullptr;
};

} // namespace mapforge
