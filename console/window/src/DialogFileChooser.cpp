#include "window/DialogFileChooser.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

DialogFileChooser::DialogFileChooser(QWidget *parent, std::function<void(const QString &)> tell)
    : m_parent(parent), m_tell(std::move(tell))
{
}

QString DialogFileChooser::run(const orbanex::FileDialogSetup &setup, bool save)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!setup.filter.isEmpty())
        dialog.setNameFilter(setup.filter);
    if (!setup.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!setup.defaultName.isEmpty())
        dialog.selectFile(setup.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString DialogFileChooser::chooseFileToOpen(const orbanex::FileDialogSetup &setup)
{
    return run(setup, false);
}

QString DialogFileChooser::chooseFileToSave(const orbanex::FileDialogSetup &setup)
{
    return run(setup, true);
}

void DialogFileChooser::tellUser(const QString &message)
{
    if (m_tell) {
        m_tell(message);
        return;
    }
    QMessageBox::warning(m_parent, QGuiApplication::applicationDisplayName(), message);
}
