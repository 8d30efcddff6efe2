/*
 * Hands back the result of Qt's folder dialog unchanged, since that is already empty on cancel.
 */
#include "mapforge_window/ImageFolderChooser.h"

#include <QFileDialog>

namespace mapforge {

QString DialogImageFolderChooser::chooseImageFolder(QWidget *parent, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Folder of the calibration images"), current);
}

} // namespace mapforge
