#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace safefile {

// Runs a modal message box that shows its text exactly as written, whatever it
// holds. Texts that carry a file name or words from a device are never read as
// markup: a name holding "<img src=...>" would make a rich-text box load that file,
// and a named pipe there blocks the window for ever. Returns the button pressed.
// `defaultButton` has the focus when the box opens, so Enter presses it; without
// one the box picks its accepting button.
QMessageBox::StandardButton showPlainMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                             const QString &text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace safefile
