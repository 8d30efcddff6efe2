#include "window/TraceFileChooser.h"

#include "safefile/SaveChoice.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

std::optional<QString> SaveDialogTraceFileChooser::ChooseTraceFile(QWidget *owner)
{
    const auto showDialog = [owner](const QString &offeredName) -> safefile::DialogAnswer {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({QStringLiteral("(*.txt)"), QStringLiteral("(*.*)")});
        dialog.selectFile(offeredName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return {dialog.selectedFiles().constFirst(), dialog.directory().absolutePath()};
    };
    const auto askToReplace = [owner](const QString &path) {
        return QMessageBox::question(owner, QGuiApplication::applicationDisplayName(), safefile::replaceQuestion(path))
               == QMessageBox::Yes;
    };
    const safefile::SaveChoice choice(showDialog, askToReplace, QStringLiteral("txt"));
    const QString path = choice.run(QString::fromLatin1(kDefaultName)).path;
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
