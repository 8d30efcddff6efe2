/*
 * Asks the user where to save a trace, offering a default name and the txt extension.
 */
#include "window/TraceFileChooser.h"

#include "safefile_widgets/SaveDialog.h"

#include <QGuiApplication>

namespace orbanex {

std::optional<QString> SaveDialogTraceFileChooser::ChooseTraceFile(QWidget *owner)
{
    const QString path =
        safefile::chooseFileToSave(owner, QGuiApplication::applicationDisplayName(), QStringLiteral("(*.txt);;(*.*)"),
                                   QStringLiteral("txt"), QString::fromLatin1(kDefaultName))
            .path;
    // An empty path means no file was chosen, which callers see as nullopt.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace orbanex
