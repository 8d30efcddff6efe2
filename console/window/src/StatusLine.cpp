#include "window/StatusLine.h"

#include "supervision/ConnectionSupervisor.h"
#include "widgets/kirodraw.h"

void StatusLine::Create(QWidget *window, const QRect &text, const QRect &lamp, const QRect &workBar)
{
    m_text.Create(orbanex::SupervisionText::kNotConnected, text, window);
    m_text.SetColors(kiro::BodyColor, kiro::LightBevelColor);
    m_workBar.Create(workBar, window);
    m_workBar.show();
    m_lamp.setParent(window);
    m_lamp.setGeometry(lamp);
    m_lamp.setPicture(orbanex::StatusPicture::Busy);
    m_lamp.show();
}

void StatusLine::Place(const QRect &text, const QRect &lamp, const QRect &workBar)
{
    m_text.setGeometry(text);
    m_lamp.setGeometry(lamp);
    m_workBar.setGeometry(workBar);
}

void StatusLine::Show(const QString &text, orbanex::StatusPicture picture)
{
    m_text.setText(text);
    m_text.repaint();
    m_lamp.setPicture(picture);
}

void StatusLine::ShowText(const QString &text)
{
    m_text.setText(text);
    m_text.repaint();
}
