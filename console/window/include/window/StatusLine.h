#pragma once

#include "session/StatusPicture.h"
#include "widgets/kirostatic.h"
#include "widgets/kiroworkbar.h"
#include "window/StatusLamp.h"

class QWidget;

namespace orbanex {

// The status line along the bottom of the console window: the text, the lamp
// picture beside it (ready or busy) and the work bar that runs while a function
// does. Its three controls are children of the window it is created on.
class StatusLine {
public:
    StatusLine() = default;
    StatusLine(const StatusLine &) = delete;
    StatusLine &operator=(const StatusLine &) = delete;

    // Shows the controls on `window` at their places, with the "not connected"
    // text and the busy picture.
    void Create(QWidget *window, const QRect &text, const QRect &lamp, const QRect &workBar);
    void Place(const QRect &text, const QRect &lamp, const QRect &workBar);

    // The text and picture, repainted at once.
    void Show(const QString &text, StatusPicture picture);
    // The text, repainted at once; the picture stays.
    void ShowText(const QString &text);
    void StartWorkBar() { m_workBar.Start(); }
    void StopWorkBar() { m_workBar.Stop(); }

    QString text() const { return m_text.text(); }
    StatusPicture picture() const { return m_lamp.picture(); }
    const CKiroStatic &textLabel() const { return m_text; }
    const StatusLamp &lamp() const { return m_lamp; }
    const CKiroWorkBar &workBar() const { return m_workBar; }

private:
    CKiroWorkBar m_workBar;
    CKiroStatic m_text;
    StatusLamp m_lamp;
};

} // namespace orbanex
