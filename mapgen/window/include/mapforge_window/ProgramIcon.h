#pragma once

#include <QIcon>

namespace mapforge {

// The program's icon, drawn for every size from one vector picture.
QIcon programIcon();

} // namespace mapforge
