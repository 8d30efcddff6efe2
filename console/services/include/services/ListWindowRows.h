#pragma once

#include "session/DeviceEvents.h"

#include <QByteArrayList>
#include <QString>

namespace orbanex {

// The rows of the list window: the newest lines the unit sent, as many as the window
// keeps (kListWindowLines), and above them, once older lines were dropped, one row
// that says how many. Tells the window what to change in its list for each append,
// and which of the unit's lines a chosen row is.
class ListWindowRows {
public:
    // What the list changes for one append, in this order: rows of lines taken off
    // the top (below the notice row), lines added at the end, then the notice row
    // put in at the top or given its new text.
    struct Change {
        qsizetype removeRows = 0;
        QByteArrayList append;
        QString notice; // empty while no line was dropped
        bool insertNotice = false;
    };

    Change add(const ListContent &list);

    // The unit's 1-based number of the line at this 1-based row; 0 for the notice row
    // and for no row.
    qint64 lineNumber(qsizetype row) const;
    qint64 dropped() const { return m_dropped; }

    static QString noticeText(qint64 dropped);

private:
    qint64 m_dropped = 0;
    qsizetype m_kept = 0;
};

} // namespace orbanex
