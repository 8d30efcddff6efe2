#include "mapforge_core/CatalogueImages.h"
#include "mapforge_window/DialogUnits.h"
#include "mapforge_window/MapforgeWindow.h"
#include "mapforge_window/ProgramIcon.h"
#include "mapforge_window/SaveFileChooser.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(MapforgeWindow::programName());
    QApplication::setWindowIcon(programIcon());
    QApplication::setFont(DialogUnits::dialogFont());

    const CatalogueImages images(FolderImageSource(QStringLiteral(":/mapforge/images")));
    DialogSaveFileChooser chooser;
    MapforgeWindow window(images, chooser);
    window.show();
    return app.exec();
}
