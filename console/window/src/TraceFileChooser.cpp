#include "window/TraceFileChooser.h"

#include <QFileDialog>

std::optional<QString> SaveDialogTraceFileChooser::ChooseTraceFile(QWidget *owner)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("(*.txt)"), QStringLiteral("(*.*)")});
    dialog.selectFile(QString::fromLatin1(kDefaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
