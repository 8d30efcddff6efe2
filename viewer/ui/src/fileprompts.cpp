#include "logscope_ui/fileprompts.h"

#include "logscope_ui/dialogunits.h"

#include <QFileDialog>
#include <QMessageBox>

QString DialogFilePrompts::logToOpen(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("(*.fu1);;(*.fue);;(*.*)"));
}

QString DialogFilePrompts::csvToSave(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("(*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void DialogFilePrompts::showError(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, kProgramName, message);
}
