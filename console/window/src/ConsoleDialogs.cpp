/*
 * Shows the console's questions and messages in plain message boxes titled with the application's
 * name.
 */
#include "window/ConsoleDialogs.h"

#include "safefile_widgets/PlainMessage.h"

#include <QCoreApplication>

namespace orbanex {

namespace {

QMessageBox::Icon boxIcon(ConsoleDialogs::Icon icon)
{
    return icon == ConsoleDialogs::Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon;
}

} // namespace

// Only a Yes gives true; any other result counts as no. The default answer only picks the
// preselected button.
bool MessageBoxDialogs::AskYesNo(QWidget *parent, const QString &text, Icon icon, Default defaultAnswer)
{
    return safefile::showPlainMessage(parent, boxIcon(icon), QCoreApplication::applicationName(), text,
                                      QMessageBox::Yes | QMessageBox::No,
                                      defaultAnswer == Default::No ? QMessageBox::No : QMessageBox::Yes)
           == QMessageBox::Yes;
}

// Shares the title and icon mapping with AskYesNo, but the result of the box is dropped.
void MessageBoxDialogs::Tell(QWidget *parent, const QString &text, Icon icon)
{
    safefile::showPlainMessage(parent, boxIcon(icon), QCoreApplication::applicationName(), text);
}

} // namespace orbanex
