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
    // What the list changes for one append: the oldest rows of lines taken off (the
    // notice row not counted), lines added at the end, and the notice row's text on
    // top.
    struct Change {
        qsizetype removeRows = 0;
        QByteArrayList append;
        QString notice; // empty while no line was dropped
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
