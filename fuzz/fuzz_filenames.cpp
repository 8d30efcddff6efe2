// Fuzz target: the unit's file name ('N' data, up to and including its first '^') and
// the filter text of its save request (the bytes after it), through the session's file
// model to the save dialog the console opens; the user takes the proposed name, so the
// file (the whole input) is written in a scratch folder, and the unit then fetches it
// back. The proposed name and suffix never name a folder or hold a NUL, and neither does
// the filter; the file lands in the dialog's folder and nowhere else, holding the bytes
// the unit stored, or the user hears why not; fetched back, the file buffer holds it.
#include "FuzzCheck.h"
#include "Scratch.h"
#include "ScratchChooser.h"
#include "services/FileServices.h"
#include "session/DeviceSession.h"
#include "testing/MemoryPort.h"
#include "testing/SessionTestAccess.h"

#include <QFileInfo>

#include <algorithm>

using namespace orbanex;

namespace {

bool plainText(const QString &text)
{
    return !text.contains(u'/') && !text.contains(u'\\') && !text.contains(QChar(u'\0'));
}

QByteArray heldFile(const DeviceSession &session)
{
    return session.withModels([](const SessionModels &models) {
        const auto bytes = models.file.contents();
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static DeviceSession session(std::make_unique<MemoryPort>());
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::uint8_t *end = data + size;
    const std::uint8_t *nameEnd = std::min(std::find(data, end, std::uint8_t('^')) + 1, end);
    SessionTestAccess(session).updateModels([&](SessionModels &models) {
        models.file.setNameAndSize({data, nameEnd});
        models.file.append({data, size}, true);
    });

    // Every input leaves the folder as empty as it found it (checked below), so it is
    // not listed and emptied first.
    static const QString folder = emptyScratchFolder(QStringLiteral("store"));
    ScratchChooser chooser;
    chooser.folder = folder;
    const QByteArrayView filter(nameEnd, end);
    const RequestState stored = runSaveRequest(session, chooser, filter);
    const FileDialogSetup &setup = chooser.saveSetup;
    require(plainText(setup.defaultName));
    require(setup.defaultName != u"." && setup.defaultName != u"..");
    require(setup.defaultName.size() <= kMaxFileNameChars);
    require(plainText(setup.defaultSuffix));
    require(setup.defaultSuffix.size() <= kMaxFileNameChars);

    const QStringList written = folderEntries(chooser.folder);
    for (const QString &name : scratchContents())
        require(name == u"store");
    if (stored != RequestState::Done) {
        // A name the file system refuses (too long, say): nothing written, and the user is told.
        require(stored == RequestState::Cancelled && chooser.messages.size() == 1 && written.isEmpty());
        return 0;
    }
    require(written == QStringList{QFileInfo(chooser.savedPath).fileName()});
    require(fileContents(chooser.savedPath) == input.left(kFileBufferBytes));

    // The unit fetches it back under the name it has on disk.
    SessionTestAccess(session).updateModels([](SessionModels &models) { models.file.append({}, true); });
    chooser.openAnswer = chooser.savedPath;
    require(runOpenRequest(session, chooser, filter) == RequestState::Done);
    require(heldFile(session) == input.left(kFileBufferBytes));
    const QByteArray name = session.withModels([](const SessionModels &models) { return models.file.name(); });
    require(name == QFileInfo(chooser.savedPath).fileName().toLatin1());
    require(QFile::remove(chooser.savedPath));
    return 0;
}
