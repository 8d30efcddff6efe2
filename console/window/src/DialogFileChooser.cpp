/*
 * Lets the user pick files to open or save, and passes on messages and replace questions. Opening
 * uses a QFileDialog and remembers the folder of the last file chosen; saving goes through
 * safefile's SaveChoice and leaves that folder alone. The two functions given at construction,
 * when set, take the place of the message boxes.
 */
#include "window/DialogFileChooser.h"

#include "safefile_widgets/PlainMessage.h"
#include "safefile_widgets/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace orbanex {

DialogFileChooser::DialogFileChooser(QWidget *parent, std::function<void(const QString &)> tell,
                                     std::function<bool(const QString &)> ask)
    : m_parent(parent), m_tell(std::move(tell)), m_ask(std::move(ask))
{
}

// Returns an empty string when the user cancels, and then the remembered folder stays as it was.
QString DialogFileChooser::chooseFileToOpen(const FileDialogSetup &setup)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!m_lastFolder.isEmpty())
        dialog.setDirectory(m_lastFolder);
    if (!setup.filter.isEmpty())
        dialog.setNameFilter(setup.filter);
    if (!setup.defaultName.isEmpty())
        dialog.selectFile(setup.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString chosen = dialog.selectedFiles().constFirst();
    // Only the folder is kept: after choosing /data/run/a.csv the next open dialog starts in
    // /data/run.
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

safefile::DialogAnswer DialogFileChooser::chooseFileToSave(const FileDialogSetup &setup)
{
    // The first function captures setup by reference, which holds because choice is a local and
    // runs before this method returns.
    const safefile::SaveChoice choice(
        [&](const QString &offered) { return safefile::showSaveDialog(m_parent, setup.filter, offered); },
        [this](const QString &path) { return askToReplace(path); }, setup.defaultSuffix);
    return choice.run(setup.defaultName);
}

bool DialogFileChooser::askToReplace(const QString &path)
{
    if (m_ask)
        return m_ask(safefile::replaceQuestion(path));
    return safefile::askToReplaceFile(m_parent, QGuiApplication::applicationDisplayName(), path);
}

void DialogFileChooser::tellUser(const QString &message)
{
    if (m_tell) {
        m_tell(message);
        return;
    }
    safefile::showPlainMessage(m_parent, QMessageBox::Warning, QGuiApplication::applicationDisplayName(), message);
}

} // namespace orbanex
