/*
 * Puts the console's questions, notices and choice of trace file on screen through Qt's modal
 * dialogs, so each call returns only once the user has answered.
 */
#include "ConsoleDialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

QString programName()
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace

bool MessageBoxMessages::AskYesNo(const QString &question)
{
    // Dismissing the box with Escape counts as No, so only a click on Yes gives true.
    return QMessageBox::question(m_owner, programName(), question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxMessages::ShowInformation(const QString &text)
{
    QMessageBox::information(m_owner, programName(), text);
}

void MessageBoxMessages::ShowError(const QString &text)
{
    QMessageBox::warning(m_owner, programName(), text);
}

std::optional<QString> SaveDialogTraceFileChooser::ChooseTraceFile(QWidget *owner)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without a suffix: "trace" becomes "trace.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("(*.txt)"), QStringLiteral("(*.*)")});
    dialog.selectFile(QString::fromLatin1(kDefaultName));
    // An accepted dialog without a file counts as cancelled, which also keeps constFirst() off an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
