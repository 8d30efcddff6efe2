// Fuzz target: the bytes of the configuration file. Whatever the file holds, the port
// (a number or a usable device path) and window state read from it are values the
// file's own format can write back, and writing them back and reading again gives the
// same settings.
#include "FuzzCheck.h"
#include "Scratch.h"
#include "supervision/ConfigFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const orbanex::ConfigFile config(scratchFolder().filePath(QStringLiteral("orbanex.cfg")));
    {
        QFile file(config.path());
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }

    const orbanex::ConsoleConfig read = config.Read();
    if (read.port.isDevice())
        require(orbanex::ConfigFile::IsUsableDevicePath(read.port.device));
    else
        require(read.port.comPort >= 0 && read.port.comPort <= 99 && read.windowState.has_value() == (size >= 7));
    if (read.windowState)
        require(*read.windowState >= 0 && *read.windowState <= 9);

    require(!config.Write(read.port, read.windowState.value_or(0)));
    const orbanex::ConsoleConfig again = config.Read();
    require(again.port == read.port && again.windowState == read.windowState.value_or(0));
    return 0;
}
