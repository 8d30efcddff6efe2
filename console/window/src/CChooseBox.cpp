/*
 * A choice control made of a value box, which shows the current choice, and a Change button that
 * steps to the next one. The button's choiceNext signal leads to the choice list, and the value
 * box is rewritten only when that list reports success. Create blanks the value box's caption, so
 * SetCaption has to come after it.
 */
#include "window/CChooseBox.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"
#include "window/ConsoleArt.h"

#include <QPaintEvent>

namespace orbanex {

namespace {

constexpr quint32 kChangeButtonStyle = CKiroButton::SendChoiceNext | CKiroButton::IconBox;

} // namespace

CChooseBox::CChooseBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CChooseBox::Create(QWidget *parent, int left, int top, int right, int bottom)
{
    m_boxRect = kiro::rectLTRB(left, top, right, bottom);
    setParent(parent);
    setGeometry(m_boxRect);
    show();

    const int w = m_boxRect.width();
    const int h = m_boxRect.height();
    // The value box ends 50 pixels before the right edge and the button starts 45 before it. A
    // control 200 wide has its value box from 0 to 150 and its button from 155 to 200.
    m_valueBox.Create(QRect(0, 0, w - 50, h), this, kValueBoxId);
    m_valueBox.SetCaption(QString());
    m_change.Create(QStringLiteral("Change"), kChangeButtonStyle, kiro::rectLTRB(w - 45, 0, w, h), this,
                    kChangeCommand);
    connect(&m_change, &CKiroButton::choiceNext, this, &CChooseBox::OnChoiceNext);
    m_change.SetBackColor(kiro::HotFillColor);
    m_change.SetIcons(ConsoleArt::ChangeIcon(1), 32, 32, ConsoleArt::ChangeIcon(2), 32, 32, ConsoleArt::ChangeIcon(3),
                      32, 32);
}

void CChooseBox::SetCaption(const QString &text)
{
    m_caption = text;
    m_valueBox.SetCaption(text);
    setAccessibleName(text);
    // Named by its choice: a page with two choice boxes has two Change buttons.
    m_change.setAccessibleName(QStringLiteral("Change ") + text);
}

void CChooseBox::SetChoices(const QString &text)
{
    m_choices.SetChoices(text);
    // No choice shows until SelectChoice or the Change button puts one here.
    m_valueBox.SetValue(QString());
}

void CChooseBox::SelectChoice(const QString &text)
{
    if (m_choices.Select(text))
        m_valueBox.SetValue(m_choices.current());
}

void CChooseBox::OnChoiceNext()
{
    if (m_choices.Next())
        m_valueBox.SetValue(m_choices.current());
}

void CChooseBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CMemDC dc(painter, rect(), kiro::HotFillColor);
}

} // namespace orbanex
