#include "mapforge_window/SaveFileChooser.h"

#include <QFileDialog>

QString DialogSaveFileChooser::chooseMapFile(QWidget *parent, const QString &proposedName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("(*.map)"));
    dialog.setDefaultSuffix(QStringLiteral("map"));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
