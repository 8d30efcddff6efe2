#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapforge {

// One image as a source holds it. Its bytes are read only when it has the
// length the catalogue expects, so a file of any other size costs no memory.
struct SourcedImage {
    QByteArray bytes; // the image, when it has the expected length
    qint64 size = 0;  // its length in bytes
    QString refusal;  // why it could not be read, e.g. "Not a regular file"; empty when read
    QString location; // where it lies, for a refusal
};

// Where the calibration images come from: those built into the program, a
// folder the user chose, or images a test hands in.
class ImageSource {
public:
    virtual ~ImageSource() = default;

    // The image stored under this name (an entry name for a variant image, a
    // main-image code for a main image), or nothing when there is none. Its
    // bytes are read when it is expectedSize bytes long.
    virtual std::optional<SourcedImage> image(const QString &name, qint64 expectedSize) const = 0;

    // Where images are looked for, worded to follow "missing from":
    // "this program", "the folder "/home/ann/images"".
    virtual QString place() const = 0;
};

// The images built into the program: resources under ":/mapforge/images",
// each named by its entry name or code. A build without images has none.
class BuiltInImageSource : public ImageSource {
public:
    bool isEmpty() const;
    std::optional<SourcedImage> image(const QString &name, qint64 expectedSize) const override;
    QString place() const override { return QStringLiteral("this program"); }
};

// Reads images as files named by their entry name or code inside one folder.
// Only regular files are read, so a named pipe under an image's name cannot
// stall the program; anything else under that name (a folder, a device, a
// socket) is refused as not a regular file.
class FolderImageSource : public ImageSource {
public:
    explicit FolderImageSource(QString folder);

    std::optional<SourcedImage> image(const QString &name, qint64 expectedSize) const override;
    QString place() const override;

private:
    QString m_folder;
};

// Takes each image from the first source that has it, else from the second.
class PreferringImageSource : public ImageSource {
public:
    PreferringImageSource(const ImageSource &first, const ImageSource &second);

    std::optional<SourcedImage> image(const QString &name, qint64 expectedSize) const override;
    QString place() const override;

private:
    const ImageSource &m_first;
    const ImageSource &m_second;
};

} // namespace mapforge
