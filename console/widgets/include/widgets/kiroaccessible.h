#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace orbanex {

// What assistive technology (a screen reader on the desktop's accessibility bus)
// learns of the console's custom-drawn controls: each one's role, name, state,
// text or value, and the press action of its buttons, which clicks the button
// exactly as the pointer does.
namespace kiro {

// Makes the controls' interfaces known to Qt's accessibility. Call once the
// application object exists; a second call changes nothing.
void installAccessibleInterfaces();

// The role a label reports in place of static text: the console's status line
// is a label that reads as a status bar.
void setAccessibleRole(QWidget &label, QAccessible::Role role);

// Tell assistive technology that a control's shown text, name, value, busy or
// expanded state changed, so a screen reader hears the update. They do nothing while no
// assistive technology listens, and nothing when the text did not change.
void notifyTextChanged(QWidget *control, const QString &oldText, const QString &newText);
void notifyNameChanged(QWidget *control);
void notifyValueChanged(QWidget *control, int value);
void notifyBusyChanged(QWidget *control);
void notifyExpandedChanged(QWidget *control);

} // namespace kiro

} // namespace orbanex
