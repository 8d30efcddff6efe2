#include "mapforge_window/SaveFileChooser.h"

#include "mapforge_window/MapforgeWindow.h"
#include "safefile/SaveChoice.h"

#include <QFileDialog>
#include <QMessageBox>

QString DialogSaveFileChooser::chooseMapFile(QWidget *parent, const QString &proposedName)
{
    const auto showDialog = [parent](const QString &offeredName) -> safefile::DialogAnswer {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("(*.map)"));
        dialog.selectFile(offeredName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return {dialog.selectedFiles().constFirst(), dialog.directory().absolutePath()};
    };
    const auto askToReplace = [parent](const QString &path) {
        return QMessageBox::question(parent, MapforgeWindow::programName(), safefile::replaceQuestion(path))
               == QMessageBox::Yes;
    };
    return safefile::SaveChoice(showDialog, askToReplace, QStringLiteral("map")).run(proposedName).path;
}
