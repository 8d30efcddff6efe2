/*
 * Lists the markers in a small tool window and turns clicks into requests. setMarkers fills the
 * list in the order given, so a row number doubles as the marker's index, and the signals carry
 * that index. The window changes no marker itself; its rows stay as they are until setMarkers runs
 * again.
 */
#include "logscope_ui/cmarkersdlg.h"

#include "logscope_core/valuestext.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace logscope {

CMarkersDlg::CMarkersDlg(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Markers"));
    m_list = new QListWidget(this);
    auto *goTo = new QPushButton(QStringLiteral("Go to"), this);
    auto *edit = new QPushButton(QStringLiteral("Edit note…"), this);
    auto *remove = new QPushButton(QStringLiteral("Remove"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {goTo, edit, remove})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    // Builds one slot per signal. Without a current row chosenMarker() gives -1, and the click is
    // dropped.
    auto ask = [this](void (CMarkersDlg::*request)(int)) {
        return [this, request] {
            if (chosenMarker() >= 0)
                emit(this->*request)(chosenMarker());
        };
    };
    connect(goTo, &QPushButton::clicked, this, ask(&CMarkersDlg::goToRequested));
    connect(m_list, &QListWidget::itemActivated, this, ask(&CMarkersDlg::goToRequested));
    connect(edit, &QPushButton::clicked, this, ask(&CMarkersDlg::editRequested));
    connect(remove, &QPushButton::clicked, this, ask(&CMarkersDlg::removeRequested));
    resize(360, 240);
}

int CMarkersDlg::chosenMarker() const
{
    return m_list->currentRow();
}

void CMarkersDlg::setMarkers(const std::vector<Marker> &markers)
{
    // Read before clear(), which resets the current row to -1.
    const int chosen = m_list->currentRow();
    m_list->clear();
    for (const Marker &marker : markers)
        m_list->addItem(QString::fromLatin1(clockText(marker.position)) + QStringLiteral("  ") + marker.note);
    // With row 4 chosen and 4 markers left, row 3 is taken; an empty list gives -1, no choice.
    m_list->setCurrentRow(std::min(chosen, m_list->count() - 1));
}

} // namespace logscope
