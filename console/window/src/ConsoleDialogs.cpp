#include "window/ConsoleDialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(ConsoleDialogs::Icon icon)
{
    return icon == ConsoleDialogs::Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon;
}

} // namespace

bool MessageBoxDialogs::AskYesNo(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), QCoreApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxDialogs::Tell(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}
