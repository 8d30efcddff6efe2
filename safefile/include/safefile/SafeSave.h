#pragma once

#include <QBuffer>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
struct stat;

namespace safefile {

class TargetFolder;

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

// The moments of a save at which another program could change the folder: the
// target's links have been checked, the temporary file is about to be created,
// the file is about to take the target's name (or, in place, to be opened).
enum class SaveMoment { Checked, Creating, Replacing };

// Saves one file so that an existing file is replaced only by the complete new
// one: the bytes go to a temporary file beside the target, every write is checked
// and the data is on disk before the temporary file is renamed over the target.
//
// A symbolic link as the target is followed only to a file in the same folder (or
// one below it); a link that leads out of the folder is refused, so a name in a
// folder never writes elsewhere. The folder is opened once and everything after
// is done relative to it: the temporary file is created only where no entry of
// that name exists, and the rename replaces whatever holds the target's name then,
// a link included, without following it.
//
// Only where the folder refuses the temporary file but the target itself may be
// written (the user's file in a folder the user cannot write) is the target
// rewritten in place. The new contents are then held until commit(), the space
// for all of them is reserved before the first old byte is overwritten, and a
// write that fails anyway puts the old contents back. Only when even that fails
// does the reason say that the file is damaged.
//
//     SafeSave save(path);
//     if (save.open()) { write to save.device() ...; save.commit(); }
//     if (save.failure()) ... tell the user
class SafeSave {
public:
    // `interleave`, when given, runs at each SaveMoment, so a caller can change the
    // folder exactly where a save must not be misled by it.
    using Interleave = std::function<void(SaveMoment)>;
    explicit SafeSave(const QString &path, Interleave interleave = {});
    ~SafeSave();
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    bool open();
    // Where the contents go. A write either takes all its bytes or fails with the
    // system's reason; after a failure every further write fails too.
    QIODevice &device();
    // Makes the new file the target. False when this or any earlier step failed;
    // the target is then as it was, unless the reason says it is damaged.
    bool commit();

    const std::optional<SaveFailure> &failure() const { return m_failure; }

private:
    class CheckedFile;

    void fail(SaveFailure::Step step, const QString &reason);
    void at(SaveMoment moment) const;
    void discardTemporary();
    bool createTemporary(const struct stat *replaced);
    bool replaceTarget();
    bool rewriteInPlace();

    QString m_path;
    Interleave m_interleave;
    std::unique_ptr<TargetFolder> m_folder;
    QByteArray m_temporaryName; // in m_folder, while the temporary file exists
    bool m_targetExisted = false;
    bool m_inPlace = false;
    std::unique_ptr<CheckedFile> m_file;
    QBuffer m_held; // the new contents of a file rewritten in place
    std::optional<SaveFailure> m_failure;
};

// Saves bytes as SafeSave does; nothing when the file was written.
std::optional<SaveFailure> saveFile(const QString &path, QByteArrayView bytes);

} // namespace safefile
