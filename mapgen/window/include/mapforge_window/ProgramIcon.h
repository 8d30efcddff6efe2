#pragma once

#include <QIcon>

// The program's icon, drawn for every size from one vector picture.
QIcon programIcon();
