#pragma once

#include <QString>

class QWidget;

namespace mapforge {

// Asks the user for the folder that holds the calibration images.
class ImageFolderChooser {
public:
    virtual ~ImageFolderChooser() = default;

    // The chosen folder, or an empty string when the user cancelled.
    virtual QString chooseImageFolder(QWidget *parent, const QString &current) = 0;
};

// The platform's folder dialog, opened on the current image folder.
class DialogImageFolderChooser : public ImageFolderChooser {
public:
    QString chooseImageFolder(QWidget *parent, const QString &current) override;
};

} // namespace mapforge
