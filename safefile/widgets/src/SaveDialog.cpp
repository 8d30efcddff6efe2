/*
 * Shows Qt's save dialog and the replace question, and hands both to SaveChoice as callbacks. Its
 * run opens the dialog, completes the name and asks before an existing file is replaced; No opens
 * the dialog again. A cancelled dialog ends it with an empty path.
 */
#include "safefile_widgets/SaveDialog.h"

#include "safefile_widgets/PlainMessage.h"

#include <QFileDialog>

namespace safefile {

DialogAnswer showSaveDialog(QWidget *parent, const QString &nameFilter, const QString &offeredName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before a file is replaced is SaveChoice's, which shows the name as
    // written; the dialog's own would read a name like "<img src=...>" as markup.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!nameFilter.isEmpty())
        dialog.setNameFilter(nameFilter);
    if (!offeredName.isEmpty())
        dialog.selectFile(offeredName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.directory().absolutePath()};
}

bool askToReplaceFile(QWidget *parent, const QString &title, const QString &path)
{
    // Anything but Yes counts as no, also when the box is closed without a choice.
    return showPlainMessage(parent, QMessageBox::Question, title, replaceQuestion(path),
                            QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

DialogAnswer chooseFileToSave(QWidget *parent, const QString &title, const QString &nameFilter,
                              const QString &defaultSuffix, const QString &offeredName)
{
    // The callbacks capture by reference, which holds because choice ends with this function.
    const SaveChoice choice([&](const QString &offered) { return showSaveDialog(parent, nameFilter, offered); },
                            [&](const QString &path) { return askToReplaceFile(parent, title, path); }, defaultSuffix);
    return choice.run(offeredName);
}

} // namespace safefile
