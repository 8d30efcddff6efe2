#include "session/ListWindowLines.h"

namespace orbanex {

void appendListWindowLines(ListContent &into, const ListContent &more)
{
    if (more.droppedBefore > 0) {
        // Lines were dropped between the two: everything `into` holds is older still.
        into.droppedBefore += into.lines.size() + more.droppedBefore;
        into.lines.clear();
    }
    into.lines += more.lines;
    const qsizetype excess = into.lines.size() - kListWindowLines;
    if (excess > 0) {
        into.lines.remove(0, excess);
        into.droppedBefore += excess;
    }
}

} // namespace orbanex
