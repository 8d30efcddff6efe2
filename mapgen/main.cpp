#include "CatalogueImages.h"
#include "DialogUnits.h"
#include "MapforgeWindow.h"
#include "ProgramIcon.h"
#include "SaveFileChooser.h"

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
