#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

namespace safefile {

// Why a save failed, in words the user can act on.
struct SaveFailure {
    enum class Step { Open, Write };
    Step step = Step::Open;
    bool targetExisted = false;
    QString reason; // the system's reason, e.g. "No space left on device"

    // "create" for a new file that could not be made, "replace" for an existing
    // one that could not be opened, "write" once writing has begun.
    QString action() const;
};

// Saves one file so that an existing file is replaced only by the complete new
// one: the bytes go to a temporary file beside the target, every write is checked
// and the data is on disk before the temporary file is renamed over the target.
// Only where the folder refuses the temporary file but the target itself may be
// written (the user's file in a folder the user cannot write) does the save
// write the target in place.
//
//     SafeSave save(path);
//     if (save.open()) { write to save.device() ...; save.commit(); }
//     if (save.failure()) ... tell the user
class SafeSave {
public:
    explicit SafeSave(const QString &path);
    ~SafeSave();
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    bool open();
    // Where the contents go. A write either takes all its bytes or fails with the
    // system's reason; after a failure every further write fails too.
    QIODevice &device();
    // Makes the new file the target. False when this or any earlier step failed;
    // the target is then as it was (unless it was being written in place).
    bool commit();

    const std::optional<SaveFailure> &failure() const { return m_failure; }

private:
    class CheckedFile;

    void fail(SaveFailure::Step step, const QString &reason);

    QString m_path;
    bool m_targetExisted = false;
    std::unique_ptr<CheckedFile> m_file;
    std::optional<SaveFailure> m_failure;
};

// Saves bytes as SafeSave does; nothing when the file was written.
std::optional<SaveFailure> saveFile(const QString &path, QByteArrayView bytes);

} // namespace safefile
