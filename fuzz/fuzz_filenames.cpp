// Fuzz target: the unit's file name ('N' data, up to and including its first '^') and
// the filter text of its save request (the bytes after it), through the session's file
// model to the save dialog the console opens. The proposed name and suffix never name
// a folder or hold a NUL, and neither does the filter.
#include "FuzzCheck.h"
#include "services/FileServices.h"
#include "session/DeviceSession.h"
#include "testing/MemoryPort.h"
#include "testing/ScriptedFileChooser.h"

#include <algorithm>

using namespace orbanex;

namespace {

bool plainText(const QString &text)
{
    return !text.contains(u'/') && !text.contains(u'\\') && !text.contains(QChar(u'\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static DeviceSession session(std::make_unique<MemoryPort>());
    const std::uint8_t *end = data + size;
    const std::uint8_t *nameEnd = std::min(std::find(data, end, std::uint8_t('^')) + 1, end);
    session.updateModels([&](SessionModels &models) { models.file.setNameAndSize({data, nameEnd}); });

    ScriptedFileChooser chooser; // cancels, so nothing is written
    const QByteArrayView filter(nameEnd, end);
    require(runSaveRequest(session, chooser, filter) == 4);
    require(chooser.saveSetups.size() == 1);
    const FileDialogSetup &setup = chooser.saveSetups.front();

    require(plainText(setup.defaultName));
    require(setup.defaultName != u"." && setup.defaultName != u"..");
    require(setup.defaultName.size() <= kMaxFileNameChars);
    require(plainText(setup.defaultSuffix));
    require(setup.defaultSuffix.size() <= kMaxFileNameChars);
    require(!setup.filter.contains(QChar(u'\0')));
    return 0;
}
