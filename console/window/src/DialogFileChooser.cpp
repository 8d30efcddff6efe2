#include "window/DialogFileChooser.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

DialogFileChooser::DialogFileChooser(QWidget *parent, std::function<void(const QString &)> tell,
                                     std::function<bool(const QString &)> ask)
    : m_parent(parent), m_tell(std::move(tell)), m_ask(std::move(ask))
{
}

safefile::DialogAnswer DialogFileChooser::run(const orbanex::FileDialogSetup &setup, bool save,
                                              const QString &offeredName)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!setup.filter.isEmpty())
        dialog.setNameFilter(setup.filter);
    if (!offeredName.isEmpty())
        dialog.selectFile(offeredName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.directory().absolutePath()};
}

QString DialogFileChooser::chooseFileToOpen(const orbanex::FileDialogSetup &setup)
{
    return run(setup, false, setup.defaultName).path;
}

safefile::DialogAnswer DialogFileChooser::chooseFileToSave(const orbanex::FileDialogSetup &setup)
{
    const safefile::SaveChoice choice([&](const QString &offered) { return run(setup, true, offered); },
                                      [this](const QString &path) { return askToReplace(path); }, setup.defaultSuffix);
    return choice.run(setup.defaultName);
}

bool DialogFileChooser::askToReplace(const QString &path)
{
    const QString question = safefile::replaceQuestion(path);
    if (m_ask)
        return m_ask(question);
    return QMessageBox::question(m_parent, QGuiApplication::applicationDisplayName(), question) == QMessageBox::Yes;
}

void DialogFileChooser::tellUser(const QString &message)
{
    if (m_tell) {
        m_tell(message);
        return;
    }
    QMessageBox::warning(m_parent, QGuiApplication::applicationDisplayName(), message);
}
