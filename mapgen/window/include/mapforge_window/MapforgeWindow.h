#pragma once

#include "mapforge_core/SelectionRule.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace mapforge {

class CatalogueImages;
class SaveFileChooser;

// The program's one window: the sorted list of catalogue entries, what the
// selected entry is for, and the button that writes its map file.
class MapforgeWindow : public QDialog {
    Q_OBJECT

public:
    MapforgeWindow(const CatalogueImages &images, SaveFileChooser &chooser, QWidget *parent = nullptr);

    static QString programName();

public slots:
    void generateMapFile();
    void showAbout();

private:
    void createControls();
    void fillList();
    void fitListToWholeRows();
    void applySelection(const QString &rowText);
    void showMessage(const QString &text);
    QLabel *addValue(const char *objectName, int left, int top, int width);

    const CatalogueImages &m_images;
    SaveFileChooser &m_chooser;
    SelectionDetails m_selection;

    QListWidget *m_list = nullptr;
    QLabel *m_vehicle = nullptr;
    QLabel *m_gearBox = nullptr;
    QLabel *m_market = nullptr;
    QLabel *m_partNumber = nullptr;
    QLabel *m_date = nullptr;
    QPushButton *m_generate = nullptr;
};

} // namespace mapforge
