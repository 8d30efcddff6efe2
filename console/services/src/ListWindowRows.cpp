/*
 * Turns each list the unit sends into a change for the rows shown: how many to take off the front,
 * which lines to append and, once lines are lost, a notice. The kept and dropped counts carry over
 * between calls.
 */
#include "services/ListWindowRows.h"

#include "session/ListWindowLines.h"

#include <algorithm>

namespace orbanex {

ListWindowRows::Change ListWindowRows::add(const ListContent &list)
{
    const qsizetype incoming = list.lines.size();
    const qsizetype skipped = std::max<qsizetype>(0, incoming - kListWindowLines);
    const qsizetype added = incoming - skipped;
    // Lines dropped in front of these make every line shown older still.
    const qsizetype removed =
        list.droppedBefore > 0 ? m_kept : std::max<qsizetype>(0, m_kept + added - kListWindowLines);
    Change change;
    change.removeRows = removed;
    change.append = list.lines.mid(skipped);
    m_dropped += removed + skipped + list.droppedBefore;
    m_kept += added - removed;
    if (m_dropped > 0)
        change.notice = noticeText(m_dropped);
    return change;
}

qint64 ListWindowRows::lineNumber(qsizetype row) const
{
    const qsizetype noticeRows = m_dropped > 0 ? 1 : 0;
    if (row <= noticeRows || row > noticeRows + m_kept)
        return 0;
    return m_dropped + row - noticeRows;
}

QString ListWindowRows::noticeText(qint64 dropped)
{
    return QStringLiteral("\u2026 %1 earlier lines dropped").arg(dropped);
}

} // namespace orbanex
