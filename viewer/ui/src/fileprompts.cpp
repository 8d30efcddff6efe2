/*
 * Asks the user for file paths and marker notes through modal dialogs, and shows error messages.
 * Paths to open come from Qt's own file dialog, paths to save from the safefile dialog, of whose
 * result only the path is passed on. No file is read or written here; that is left to the caller.
 */
#include "logscope_ui/fileprompts.h"

#include "logscope_core/marker.h"

#include "logscope_ui/dialogunits.h"
#include "safefile_widgets/PlainMessage.h"
#include "safefile_widgets/SaveDialog.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace logscope {

QString DialogFilePrompts::logToOpen(QWidget *parent, const QString &folder)
{
    // Cancelling gives a null string, here and in the other open prompts, so callers must check
    // for an empty path.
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

QString DialogFilePrompts::sessionToOpen(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder,
                                        QStringLiteral("Sessions (*.session);;All files (*)"));
}

QString DialogFilePrompts::sessionToSave(QWidget *parent, const QString &proposedPath)
{
    return safefile::chooseFileToSave(parent, kProgramName, QStringLiteral("Sessions (*.session)"),
                                      QStringLiteral("session"), proposedPath)
        .path;
}

std::optional<QString> DialogFilePrompts::markerNote(QWidget *parent, const QString &note)
{
    // Separates a cancelled dialog, which returns nullopt, from a note the user emptied, which
    // returns an empty string.
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, QStringLiteral("Marker"), QStringLiteral("Note:"), QLineEdit::Normal, note, &ok);
    if (!ok)
        return std::nullopt;
    // Trimmed before the cut, so leading spaces do not use up the allowed length: "  pump on " is
    // kept as "pump on".
    return text.trimmed().left(kMaxMarkerNote);
}

void DialogFilePrompts::showError(QWidget *parent, const QString &message)
{
    safefile::showPlainMessage(parent, QMessageBox::Warning, kProgramName, message);
}

} // namespace logscope
