#include "window/StatusLine.h"

#include "supervision/ConnectionSupervisor.h"
#include "widgets/kiroaccessible.h"
#include "widgets/kirodraw.h"

namespace orbanex {

namespace {

// What the lamp tells a user who cannot see its colour.
QString lampName(StatusPicture picture)
{
    return picture == StatusPicture::Ready ? QStringLiteral("Ready") : QStringLiteral("Busy");
}

} // namespace

void StatusLine::Create(QWidget *window, const QRect &text, const QRect &lamp, const QRect &workBar)
{
    m_text.Create(SupervisionText::kNotConnected, text, window);
    m_text.SetColors(kiro::BodyColor, kiro::LightBevelColor);
    kiro::setAccessibleRole(m_text, QAccessible::StatusBar);
    m_workBar.Create(workBar, window);
    m_workBar.show();
    m_lamp.setParent(window);
    m_lamp.setGeometry(lamp);
    m_lamp.setPicture(StatusPicture::Busy);
    m_lamp.setAccessibleName(lampName(StatusPicture::Busy));
    m_lamp.show();
}

void StatusLine::Place(const QRect &text, const QRect &lamp, const QRect &workBar)
{
    m_text.setGeometry(text);
    m_lamp.setGeometry(lamp);
    m_workBar.setGeometry(workBar);
}

void StatusLine::Show(const QString &text, StatusPicture picture)
{
    // A unit that presses keys back to back asks for the same status many times; what
    // is shown already needs no repaint.
    if (text == m_text.text() && picture == m_lamp.picture())
        return;
    m_text.setText(text);
    m_text.repaint();
    m_lamp.setPicture(picture);
    m_lamp.setAccessibleName(lampName(picture));
}

void StatusLine::ShowText(const QString &text)
{
    m_text.setText(text);
    m_text.repaint();
}

} // namespace orbanex
