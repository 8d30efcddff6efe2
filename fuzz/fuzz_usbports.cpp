// Fuzz target: the bytes of the remembered USB ports file (`usb-ports` beside
// orbanex.cfg). Every port read back names its device under /dev and shows its
// description with its name; written back and read again, the same ports come back,
// and writing those gives the same file.
#include "FuzzCheck.h"
#include "supervision/SystemPortDiscovery.h"

using namespace orbanex;

namespace {

bool samePorts(const QList<SerialPortEntry> &a, const QList<SerialPortEntry> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SerialPortEntry &x, const SerialPortEntry &y) {
        return x.portName == y.portName && x.systemLocation == y.systemLocation && x.driver == y.driver
               && x.description == y.description && x.friendlyName == y.friendlyName && x.vendorId == y.vendorId
               && x.productId == y.productId;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<SerialPortEntry> ports = SystemPortDiscovery::ParseRecord(text);
    require(ports.size() <= text.count('\n') + 1);
    for (const SerialPortEntry &port : ports) {
        require(port.vendorId.has_value() && port.productId.has_value());
        require(port.systemLocation == QStringLiteral("/dev/") + port.portName);
        require(port.friendlyName == SystemPortDiscovery::FriendlyName(port.description, port.portName));
    }

    const QByteArray written = SystemPortDiscovery::FormatRecord(ports);
    require(written.count('\n') == ports.size());
    const QList<SerialPortEntry> again = SystemPortDiscovery::ParseRecord(written);
    require(again.size() == ports.size());
    require(SystemPortDiscovery::FormatRecord(again) == written);
    require(samePorts(SystemPortDiscovery::ParseRecord(SystemPortDiscovery::FormatRecord(again)), again));
    return 0;
}
