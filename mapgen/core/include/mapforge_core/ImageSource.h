#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapforge {

// Where the calibration images come from: the program reads the ones built into
// it, tests hand in their own.
class ImageSource {
public:
    virtual ~ImageSource() = default;

    // The image stored under this name (an entry name for a variant image, a
    // main-image code for a main image), or nothing when there is none.
    virtual std::optional<QByteArray> image(const QString &name) const = 0;
};

// Reads images as files named by their entry name or code inside one folder;
// the folder may be a resource path such as ":/mapforge/images".
class FolderImageSource : public ImageSource {
public:
    explicit FolderImageSource(QString folder);

    std::optional<QByteArray> image(const QString &name) const override;

private:
    QString m_folder;
};

} // namespace mapforge
