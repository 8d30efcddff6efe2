/*
 * Hands the request for a map file's path to safefile's save dialog and passes back only the path
 * from its result.
 */
#include "mapforge_window/SaveFileChooser.h"

#include "mapforge_window/MapforgeWindow.h"
#include "safefile_widgets/SaveDialog.h"

namespace mapforge {

QString DialogSaveFileChooser::chooseMapFile(QWidget *parent, const QString &proposedName)
{
    return safefile::chooseFileToSave(parent, MapforgeWindow::programName(), QStringLiteral("(*.map)"),
                                      QStringLiteral("map"), proposedName)
        .path;
}

} // namespace mapforge
