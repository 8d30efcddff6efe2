#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace orbanex {

// Asks the user where the traffic trace goes. The real one is the save-file
// dialog; tests script the answer.
class TraceFileChooser {
public:
    static constexpr const char *kDefaultName = "Verbose.txt";

    virtual ~TraceFileChooser() = default;

    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseTraceFile(QWidget *owner) = 0;
};

// The save-file dialog: default name "Verbose.txt", filters "(*.txt)" and
// "(*.*)", ".txt" added to a bare name, and a question before an existing file
// is replaced.
class SaveDialogTraceFileChooser : public TraceFileChooser {
public:
    std::optional<QString> ChooseTraceFile(QWidget *owner) override;
};

} // namespace orbanex
