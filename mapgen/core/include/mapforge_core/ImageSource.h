#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapforge {

// Where the calibration images come from: those built into the program, a
// folder the user chose, or images a test hands in.
class ImageSource {
public:
    virtual ~ImageSource() = default;

    // The image stored under this name (an entry name for a variant image, a
    // main-image code for a main image), or nothing when there is none.
    virtual std::optional<QByteArray> image(const QString &name) const = 0;

    // Where images are looked for, worded to follow "missing from":
    // "this program", "the folder "/home/ann/images"".
    virtual QString place() const = 0;
};

// The images built into the program: resources under ":/mapforge/images",
// each named by its entry name or code. A build without images has none.
class BuiltInImageSource : public ImageSource {
public:
    bool isEmpty() const;
    std::optional<QByteArray> image(const QString &name) const override;
    QString place() const override { return QStringLiteral("this program"); }
};

// Reads images as files named by their entry name or code inside one folder.
// Only regular files are read, so a named pipe under an image's name cannot
// stall the program.
class FolderImageSource : public ImageSource {
public:
    explicit FolderImageSource(QString folder);

    std::optional<QByteArray> image(const QString &name) const override;
    QString place() const override;

private:
    QString m_folder;
};

// Takes each image from the first source that has it, else from the second.
class PreferringImageSource : public ImageSource {
public:
    PreferringImageSource(const ImageSource &first, const ImageSource &second);

    std::optional<QByteArray> image(const QString &name) const override;
    QString place() const override;

private:
    const ImageSource &m_first;
    const ImageSource &m_second;
};

} // namespace mapforge
