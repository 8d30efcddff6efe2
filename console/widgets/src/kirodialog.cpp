#include "widgets/kirodialog.h"

#include "widgets/kirodraw.h"
#include "widgets/kirosysbutton.h"
#include "widgets/memdc.h"
#include "widgets/systemdrag.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace orbanex {

CKiroDialog::CKiroDialog(QWidget *parent, bool showSystemButtons)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_showSystemButtons(showSystemButtons)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFont(kiro::makeFont(QStringLiteral("MS Shell Dlg"), 13, 0, QFont::Normal));
}

int CKiroDialog::DoModal()
{
    m_modal = true;
    const int result = exec();
    m_modal = false;
    return result;
}

void CKiroDialog::takeCommandsOf(const CKiroButtonBase &button)
{
    connect(&button, &CKiroButtonBase::command, this, [this](int id) { OnCommand(id); });
}

void CKiroDialog::accept()
{
    done(kiro::IDOK);
}

void CKiroDialog::reject()
{
    done(kiro::IDCANCEL);
}

void CKiroDialog::OnCommand(int id)
{
    switch (id) {
    case kiro::IDOK:
        accept();
        break;
    case kiro::IDCANCEL:
    case CloseCommand:
        reject();
        break;
    case MinimiseCommand:
        showMinimized();
        if (m_modal && parentWidget())
            parentWidget()->window()->showMinimized();
        break;
    default:
        break;
    }
}

void CKiroDialog::centreOnOwner()
{
    QRect owner;
    if (parentWidget())
        owner = parentWidget()->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        owner = screen->availableGeometry();
    else
        return;
    const QRect box = frameGeometry();
    move(owner.left() + owner.width() / 2 - box.width() / 2, owner.top() + owner.height() / 2 - box.height() / 2);
}

void CKiroDialog::setVisible(bool visible)
{
    // A window that did not place itself goes over the middle of its owner before
    // its native window is made, so that window is created where it belongs. Left to
    // the window manager, it may land elsewhere, and Qt may keep an outdated idea of
    // where it is, which would put drop-down lists and menus in the wrong place.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved))
        centreOnOwner();
    QDialog::setVisible(visible);
}

void CKiroDialog::showEvent(QShowEvent *event)
{
    createSystemButtons();
    QDialog::showEvent(event);
}

void CKiroDialog::resizeEvent(QResizeEvent *event)
{
    placeSystemButtons();
    QDialog::resizeEvent(event);
}

void CKiroDialog::createSystemButtons()
{
    if (m_close)
        return;
    const QColor band = kiro::AccentColor;
    m_close = new CKiroSysButton(this);
    m_close->Create(CKiroSysButton::Close, 0, 0, 15, this, CloseCommand);
    m_minimise = new CKiroSysButton(this);
    m_minimise->Create(CKiroSysButton::Minimise, 0, 0, 15, this, MinimiseCommand);
    for (CKiroSysButton *button : {m_close, m_minimise}) {
        takeCommandsOf(*button);
        button->SetBackColor(band);
        button->SetGlyphColors(QColor(40, 40, 40), band, kiro::DarkBevelColor, QColor(40, 40, 40));
    }
    placeSystemButtons();
}

void CKiroDialog::placeSystemButtons()
{
    if (!m_close)
        return;
    const QRect r = rect();
    const int right = r.left() + r.width();
    m_close->Move(right - 21, r.top() + 5);
    m_minimise->Move(right - 40, r.top() + 5);
    m_close->setVisible(m_showSystemButtons);
    m_minimise->setVisible(m_showSystemButtons);
}

void CKiroDialog::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    const QRect r = rect();
    CMemDC dc(screen, r, kiro::BodyColor);
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    dc.fillRect(kiro::rectLTRB(r.left() + 2, r.top() + 2, right - 2, bottom - 2), kiro::BodyColor);
    dc.fillRect(kiro::rectLTRB(r.left(), r.top(), right, r.top() + BandHeight), kiro::AccentColor);
    // A 4-pixel frame centred on the lines 2 pixels inside the edges.
    const int frameTop = r.top() + BandHeight - 1;
    dc.fillRect(kiro::rectLTRB(r.left(), frameTop, r.left() + 4, bottom), kiro::AccentColor);
    dc.fillRect(kiro::rectLTRB(r.left(), bottom - 4, right, bottom), kiro::AccentColor);
    dc.fillRect(kiro::rectLTRB(right - 4, frameTop, right, bottom), kiro::AccentColor);
    kiro::drawBevel(dc, r);
}

void CKiroDialog::mousePressEvent(QMouseEvent *event)
{
    // Qt holds the pointer for this window from any press until the release.
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // The window system moves the window where it can (a Wayland compositor
        // ignores a window's own moves); elsewhere the window follows the pointer.
        if (at.y() < BandHeight && !kiro::SystemDrag::platform().startMove(*this)) {
            m_dragging = true;
            m_dragX = at.x();
            m_dragY = at.y();
        }
    }
    QDialog::mousePressEvent(event);
}

void CKiroDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPoint at = event->position().toPoint();
        move(pos() + QPoint(at.x() - m_dragX, at.y() - m_dragY));
        update();
    }
    QDialog::mouseMoveEvent(event);
}

void CKiroDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void CKiroDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnCommand(kiro::IDOK);
            return;
        case Qt::Key_Escape:
            OnCommand(kiro::IDCANCEL);
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace orbanex
