/*
 * Asks for one line of text under a title, with an OK button whose command reaches OnCommand,
 * where the text is stored as the result.
 */
#include "widgets/kirostringwnd.h"

#include "widgets/dialogunits.h"
#include "widgets/focusoutline.h"
#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kirostatic.h"
#include "widgets/unittextvalidator.h"

#include <QLineEdit>

namespace orbanex {

namespace {

const QColor LabelTextColor{200, 200, 200};

} // namespace

CKiroStringWnd::CKiroStringWnd(QWidget *parent, const QString &title) : CKiroDialog(parent, true), m_title(title)
{
    setFixedSize(kiro::dluToPixels(273, 94));
    const QRect client = rect();
    const int left = client.left() + 20;
    const int right = client.left() + client.width() - 20;
    const int top = client.top();

    m_titleLabel = new CKiroStatic(this);
    m_titleLabel->Create(title, kiro::rectLTRB(left, top + 25, right, top + 55), this);
    m_titleLabel->SetColors(kiro::BodyColor, LabelTextColor);

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    // The title is a separate label, so the edit needs the name itself for a screen reader to say
    // it.
    m_edit->setAccessibleName(title);
    m_edit->setFont(kiro::makeFont(QStringLiteral("Arial"), 22, 12, QFont::Normal));
    m_edit->setGeometry(kiro::rectLTRB(left, top + 60, right, top + 90));
    UnitTextValidator::attachTo(*m_edit);
    FocusOutline::attach(*m_edit);

    m_ok = new CKiroButton(this);
    m_ok->Create(QStringLiteral("OK"), CKiroButton::NormalFace, kiro::rectLTRB(left, top + 100, right, top + 140), this,
                 kiro::IDOK);
    takeCommandsOf(*m_ok);

    // Typing can start without a click into the field.
    m_edit->setFocus();
}

void CKiroStringWnd::OnCommand(int id)
{
    // The text is taken before the base class handles the command; any other id leaves m_result as
    // it was.
    if (id == kiro::IDOK)
        m_result = m_edit->text();
    CKiroDialog::OnCommand(id);
}

} // namespace orbanex
