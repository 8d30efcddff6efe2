#pragma once

#include "session/ContentModels.h"
#include "session/FileModel.h"
#include "session/MenuModel.h"
#include "session/RequestModel.h"
#include "session/StatusBytes.h"

namespace orbanex {

// Everything the unit fills and the services read. Only the session writes them: the
// unit's frames fill them, and DeviceSession's replies set what goes back.
struct SessionModels {
    MenuModel menu;
    RequestModel request;
    FileModel file;
    ListModel list;
    TextModel text;
    DataModel data;
    ProgressModel progress;
    ReportModel report;
    SessionStatus status;
};

} // namespace orbanex
