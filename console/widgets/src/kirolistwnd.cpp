#include "widgets/kirolistwnd.h"

#include "widgets/dialogunits.h"
#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kirostatic.h"

#include <QListWidget>
#include <QStyledItemDelegate>

namespace orbanex {

namespace {

const QColor LabelTextColor{200, 200, 200};

// Draws a line as chosen only when it is, and the current line (where Up, Down and
// Space act) with a ring of the accent colour while the list has the focus, chosen
// or not: an untouched list shows nothing chosen, as OK would then answer, yet shows
// where the keys start.
class ChosenOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem line(option);
        const bool current = line.state & QStyle::State_HasFocus;
        line.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, line, index);
        if (current) {
            const QRect r = option.rect;
            const int t = 2;
            kiro::fillSnapped(*painter, QRect(r.left(), r.top(), r.width(), t), kiro::AccentColor);
            kiro::fillSnapped(*painter, QRect(r.left(), r.bottom() + 1 - t, r.width(), t), kiro::AccentColor);
            kiro::fillSnapped(*painter, QRect(r.left(), r.top(), t, r.height()), kiro::AccentColor);
            kiro::fillSnapped(*painter, QRect(r.right() + 1 - t, r.top(), t, r.height()), kiro::AccentColor);
        }
    }
};

} // namespace

CKiroListWnd::CKiroListWnd(QWidget *parent, const QString &title) : CKiroDialog(parent, true), m_title(title)
{
    setFixedSize(kiro::dluToPixels(274, 197));

    m_titleLabel = new CKiroStatic(this);
    m_titleLabel->Create(title, kiro::dluToPixels(7, 23, 260, 14), this);
    m_titleLabel->SetColors(kiro::BodyColor, LabelTextColor);

    m_list = new QListWidget(this);
    m_list->setGeometry(kiro::dluToPixels(7, 42, 260, 114));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(title);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new ChosenOnlyDelegate(m_list));
    // Every line is one line of text in one font; the unit may append tens of thousands.
    m_list->setUniformItemSizes(true);
    // The first line is current as soon as there is one, so the first Down goes to the
    // second line, and the ring shows where the keys start; nothing is chosen by it.
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_list->currentIndex().isValid())
            m_list->selectionModel()->setCurrentIndex(m_list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    });

    const QRect box = m_list->geometry();
    const int left = box.left();
    const int right = box.left() + box.width();
    const int bottom = box.top() + box.height();
    m_ok = new CKiroButton(this);
    m_ok->Create(QStringLiteral("OK"), CKiroButton::NormalFace, kiro::rectLTRB(left, bottom + 10, right, bottom + 50),
                 this, kiro::IDOK);
    takeCommandsOf(*m_ok);

    m_list->setFocus();
}

void CKiroListWnd::OnCommand(int id)
{
    if (id == kiro::IDOK) {
        const QList<QListWidgetItem *> chosen = m_list->selectedItems();
        m_selection = chosen.isEmpty() ? 0 : m_list->row(chosen.first()) + 1;
    }
    CKiroDialog::OnCommand(id);
}

} // namespace orbanex
