/*
 * Shows the document's open logs in a table, one row per log in document order, and turns cell
 * edits and button presses into signals. It only reads the document: the receiver of a signal
 * applies the change and then calls refresh() to bring the table up to date. A row number serves
 * directly as the log's index, so the table has to be refreshed whenever logs are added or closed.
 */
#include "logscope_ui/clogsdlg.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/sessionfile.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace logscope {

namespace {

enum Column { FileColumn, LabelColumn, OffsetColumn, ColumnCount };

} // namespace

CLogsDlg::CLogsDlg(const CLogscopeDoc &doc, QWidget *parent) : QWidget(parent, Qt::Tool), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Logs"));
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Label"), QStringLiteral("Offset (s)")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_align = new QPushButton(QStringLiteral("Align at cursors"), this);
    m_align->setToolTip(
        QStringLiteral("Shift the chosen log so that its moment at the second cursor lies at the main cursor"));
    m_close = new QPushButton(QStringLiteral("Close log"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_align);
    buttons->addWidget(m_close);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    connect(m_table, &QTableWidget::cellChanged, this, &CLogsDlg::cellEdited);
    connect(m_align, &QPushButton::clicked, this, [this] {
        if (chosenLog() >= 0)
            emit alignRequested(chosenLog());
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (chosenLog() >= 0)
            emit closeRequested(chosenLog());
    });
    resize(520, 200);
    // refresh() fills the table and switches both buttons, so it has to wait until all three
    // exist.
    refresh();
}

// Falls back to the last log when no row is current or the row lies past the end. With no logs
// open that gives 0 - 1 = -1, which both button handlers test for.
int CLogsDlg::chosenLog() const
{
    const int row = m_table->currentRow();
    return row >= 0 && row < m_doc.logCount() ? row : m_doc.logCount() - 1;
}

void CLogsDlg::refresh()
{
    // setItem() makes the table emit cellChanged; the flag keeps cellEdited() from taking the
    // refill for edits by the user.
    m_refreshing = true;
    m_table->setRowCount(m_doc.logCount());
    for (int n = 0; n < m_doc.logCount(); ++n) {
        const OpenedLog &log = m_doc.log(n);
        auto *file = new QTableWidgetItem(QFileInfo(log.path()).fileName());
        file->setFlags(file->flags() & ~Qt::ItemIsEditable);
        file->setToolTip(log.path());
        m_table->setItem(n, FileColumn, file);
        m_table->setItem(n, LabelColumn, new QTableWidgetItem(log.label()));
        m_table->setItem(n, OffsetColumn, new QTableWidgetItem(QString::number(log.offset())));
    }
    // Aligning needs a log to align to.
    m_align->setEnabled(m_doc.logCount() > 1);
    m_close->setEnabled(m_doc.logCount() > 0);
    m_refreshing = false;
}

void CLogsDlg::cellEdited(int row, int column)
{
    if (m_refreshing)
        return;
    const QString text = m_table->item(row, column)->text();
    if (column == LabelColumn) {
        emit labelEdited(row, text.trimmed());
        return;
    }
    if (column != OffsetColumn)
        return;
    bool ok = false;
    // Text such as "1.5" or an emptied cell leaves ok false and ends in the queued refresh.
    const qint64 offset = text.trimmed().toLongLong(&ok);
    if (ok && std::abs(offset) <= kMaxLogOffset) {
        emit offsetEdited(row, offset);
        return;
    }
    // Not a whole number of seconds in range: the offset shown goes back, once the edit has ended.
    QMetaObject::invokeMethod(this, &CLogsDlg::refresh, Qt::QueuedConnection);
}

} // namespace logscope
