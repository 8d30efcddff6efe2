#pragma once

#include "window/TraceFileChooser.h"

#include <QList>

class QWidget;

namespace orbanex {

// The trace's save-file dialog for tests: answers with a set path, or cancels when
// none is set, and records the owner of every dialog it was asked to show.
class ScriptedTraceFileChooser : public TraceFileChooser {
public:
    std::optional<QString> answer;
    QList<QWidget *> owners;

    std::optional<QString> ChooseTraceFile(QWidget *owner) override
    {
        owners.append(owner);
        return answer;
    }
};

} // namespace orbanex
