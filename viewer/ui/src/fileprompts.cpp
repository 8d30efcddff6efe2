#include "logscope_ui/fileprompts.h"

#include "logscope_ui/dialogunits.h"
#include "safefile/SaveChoice.h"

#include <QFileDialog>
#include <QMessageBox>

QString DialogFilePrompts::logToOpen(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("(*.fu1);;(*.fue);;(*.*)"));
}

QString DialogFilePrompts::csvToSave(QWidget *parent)
{
    const auto showDialog = [parent](const QString &offeredName) -> safefile::DialogAnswer {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("(*.csv)"));
        if (!offeredName.isEmpty())
            dialog.selectFile(offeredName);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return {dialog.selectedFiles().value(0), dialog.directory().absolutePath()};
    };
    const auto askToReplace = [parent](const QString &path) {
        return QMessageBox::question(parent, kProgramName, safefile::replaceQuestion(path)) == QMessageBox::Yes;
    };
    return safefile::SaveChoice(showDialog, askToReplace, QStringLiteral("csv")).run(QString()).path;
}

void DialogFilePrompts::showError(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, kProgramName, message);
}
