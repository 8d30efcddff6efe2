/*
 * Builds a fixed-size dialog with push buttons laid out from a key table and a progress bar along
 * its bottom edge. A click leaves as the transportKey signal, carrying the key of its table entry.
 */
#include "widgets/CTransportTool.h"

#include "widgets/dialogunits.h"
#include "widgets/focusoutline.h"
#include "widgets/kiroprogress.h"

#include <QPushButton>

namespace orbanex {

CTransportTool::CTransportTool(QWidget *parent) : CKiroDialog(parent, false)
{
    setFixedSize(kiro::dluToPixels(274, 67));
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const Key &key = Keys[i];
        auto *button = new QPushButton(QString::fromLatin1(key.caption), this);
        button->setGeometry(kiro::dluToPixels(key.x, KeyTop, key.width, KeyHeight));
        button->setAutoDefault(false);
        FocusOutline::attach(*button);
        const TransportKey sent = key.key;
        connect(button, &QPushButton::clicked, this, [this, sent] { emit transportKey(sent); });
        m_keys[i] = button;
    }
    // QRect::bottom() is height - 1, hence the + 1 and - 1 terms: the bar runs from height - 35 to
    // height - 11, 25 pixels high.
    const QRect c = rect();
    m_progress = new CKiroProgress(this);
    m_progress->Create(
        QRect(QPoint(c.left() + 10, c.bottom() + 1 - 35), QPoint(c.right() + 1 - 12 - 1, c.bottom() + 1 - 10 - 1)),
        this);
    m_progress->show();
}

QPushButton *CTransportTool::keyButton(const QString &caption) const
{
    for (QPushButton *button : m_keys) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

void CTransportTool::OnCommand(int id)
{
    // OK and Cancel stop here, so the base class does not act on them.
    if (id == kiro::IDOK || id == kiro::IDCANCEL)
        return;
    CKiroDialog::OnCommand(id);
}

} // namespace orbanex
