#include "logscope_ui/fileprompts.h"

#include "logscope_ui/dialogunits.h"
#include "safefile_widgets/PlainMessage.h"
#include "safefile_widgets/SaveDialog.h"

#include <QFileDialog>

QString DialogFilePrompts::logToOpen(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("(*.fu1);;(*.fue);;(*.*)"));
}

QString DialogFilePrompts::csvToSave(QWidget *parent)
{
    return safefile::chooseFileToSave(parent, kProgramName, QStringLiteral("(*.csv)"), QStringLiteral("csv"), QString())
        .path;
}

void DialogFilePrompts::showError(QWidget *parent, const QString &message)
{
    safefile::showPlainMessage(parent, QMessageBox::Warning, kProgramName, message);
}
