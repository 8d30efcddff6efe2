#pragma once

#include <QString>

class QWidget;

namespace mapforge {

// Asks the user where to save a map file.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;

    // The chosen path, or an empty string when the user cancelled.
    virtual QString chooseMapFile(QWidget *parent, const QString &proposedName) = 0;
};

// The platform's save dialog: filter "(*.map)", the proposed name filled in,
// ".map" added to a bare name, and a confirmation before replacing a file, also
// one that only the added ".map" names.
class DialogSaveFileChooser : public SaveFileChooser {
public:
    QString chooseMapFile(QWidget *parent, const QString &proposedName) override;
};

} // namespace mapforge
