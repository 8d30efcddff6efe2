// Fuzz target: the bytes of the configuration file. Whatever the file holds, the port
// and window state read from it are values the file's own format can write back, and
// writing them back and reading again gives the same settings.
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
    require(read.comPort >= 0 && read.comPort <= 99);
    require(read.windowState.has_value() == (size >= 7));
    if (read.windowState)
        require(*read.windowState >= 0 && *read.windowState <= 9);

    require(!config.Write(read.comPort, read.windowState.value_or(0)));
    const orbanex::ConsoleConfig again = config.Read();
    require(again.comPort == read.comPort && again.windowState == read.windowState.value_or(0));
    return 0;
}
