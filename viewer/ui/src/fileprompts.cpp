#include "logscope_ui/fileprompts.h"

#include "logscope_ui/dialogunits.h"
#include "safefile_widgets/PlainMessage.h"
#include "safefile_widgets/SaveDialog.h"

#include <QFileDialog>

namespace logscope {

QString DialogFilePrompts::logToOpen(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, QStringLiteral("(*.fu1);;(*.fue);;(*.*)"));
}

QString DialogFilePrompts::csvToSave(QWidget *parent, const QString &proposedPath)
{
    return safefile::chooseFileToSave(parent, kProgramName, QStringLiteral("(*.csv)"), QStringLiteral("csv"),
                                      proposedPath)
        .path;
}

QString DialogFilePrompts::layoutToOpen(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, QStringLiteral("Layouts (*.layout);;All files (*)"));
}

QString DialogFilePrompts::layoutToSave(QWidget *parent, const QString &proposedPath)
{
    return safefile::chooseFileToSave(parent, kProgramName, QStringLiteral("Layouts (*.layout)"),
                                      QStringLiteral("layout"), proposedPath)
        .path;
}

void DialogFilePrompts::showError(QWidget *parent, const QString &message)
{
    safefile::showPlainMessage(parent, QMessageBox::Warning, kProgramName, message);
}

} // namespace logscope
