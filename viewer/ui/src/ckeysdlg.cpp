/*
 * Shows the viewer's keys and mouse gestures as a read-only table in a tool window. The rows come
 * from bindings(), a fixed list of texts that the constructor copies into the table once.
 */
#include "logscope_ui/ckeysdlg.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace logscope {

// The list is built on the first call and lives until the program ends, so the reference handed
// out stays valid.
const std::vector<CKeysDlg::Binding> &CKeysDlg::bindings()
{
    // These are texts for display and drive no behaviour: a key handled differently elsewhere has
    // to be changed here too. Their order is the order of the rows.
    static const std::vector<Binding> kBindings{
        {"Click", "Put the cursor on the sample under the pointer"},
        {"Shift+click", "Put the second cursor there"},
        {"Left, Right", "Move the cursor by one sample"},
        {"Shift+Left, Shift+Right", "Move the second cursor by one sample"},
        {"Home, End", "Cursor to the first or last sample"},
        {"Page Up, Page Down", "Cursor back or on by one screen"},
        {"Escape", "Remove the second cursor"},
        {"+, -", "Zoom in or out about the cursor (about the middle when it is off screen)"},
        {"Ctrl+wheel", "Zoom in or out about the pointer"},
        {"Wheel", "Scroll through time"},
        {"Ctrl+drag", "Zoom to the stretch dragged over"},
        {"Ctrl+0", "Whole log"},
        {"Ctrl+E", "Zoom to the stretch between the cursors"},
        {"Pointer over the graph", "Time and values under the pointer"},
        {"Click on a legend entry", "Show that channel's value axis; again to hide it"},
        {"Click or drag in the overview strip", "Move the view to that part of the log"},
        {"M", "Put a marker with a note at the cursor"},
        {"Drag a log's label in the overview strip", "Shift that log in time"},
        {"Drop a log file", "Open it; with Ctrl held, add it beside the logs shown"},
        {"Ctrl+O", "Open a log"},
        {"Ctrl+Shift+O", "Add a log beside those shown"},
        {"F1", "User guide"},
        {"Ctrl+Q", "Quit"},
    };
    return kBindings;
}

CKeysDlg::CKeysDlg(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Keys and mouse"));
    auto *table = new QTableWidget(int(bindings().size()), 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Key or gesture"), QStringLiteral("What it does")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < int(bindings().size()); ++row) {
        // The table takes ownership of the items. The texts are read as UTF-8.
        table->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(bindings()[size_t(row)].input)));
        table->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(bindings()[size_t(row)].action)));
    }
    // The widths are measured from the cells, so this has to follow the filling. The last column
    // then takes up the rest of the window's width instead of its measured size.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table);
    resize(560, 520);
}

} // namespace logscope
