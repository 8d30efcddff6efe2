// GLib's headers name members "signals", which Qt defines as a keyword: they come first.
#include <umockdev.h>

#include "usbmock/MockedUsbBus.h"

#include "supervision/UnitIdentity.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <sys/ioctl.h>

namespace usbmock {

namespace {

// The mocked terminals refuse the requests for exclusive use, which every real
// terminal takes; everything else goes to the terminal itself.
gboolean serveTerminalRequest(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer)
{
    const gulong request = umockdev_ioctl_client_get_request(client);
    if (request == TIOCEXCL || request == TIOCNXCL) {
        // Result 0 with errno 0 makes the caller's ioctl succeed, though the terminal never
        // receives the request.
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    // Both the result and the errno are passed back, so a request that fails on the terminal fails
    // in the same way for the caller.
    gint error = 0;
    const gint result = umockdev_ioctl_client_execute(client, &error, nullptr);
    umockdev_ioctl_client_complete(client, result, error);
    return TRUE;
}

} // namespace

// The plug-in number keeps units apart: 0 gives port 1-1, ttyACM0 and 166:0, while 1 gives port
// 1-3, ttyACM1 and 166:1.
UsbSerialDevice unitDevice(int plugIn)
{
    // The ids are written as sysfs shows them, four hexadecimal digits with leading zeros, so
    // 0x403 would read 0403.
    return {"1-" + QByteArray::number(1 + 2 * plugIn),
            QByteArray::number(orbanex::UnitIdentity::kVendorId, 16).rightJustified(4, '0'),
            QByteArray::number(orbanex::UnitIdentity::kProductId, 16).rightJustified(4, '0'),
            orbanex::UnitIdentity::kDescription.toLatin1(),
            orbanex::UnitIdentity::kUsbSerialDriver.toLatin1(),
            "ttyACM" + QByteArray::number(plugIn),
            "166:" + QByteArray::number(plugIn)};
}

// Port 1-2 is even and unitDevice() hands out odd ports only, so this adapter can be plugged in
// beside any unit.
UsbSerialDevice otherAdapter()
{
    return {"1-2", "0403", "6001", "FT232R USB UART", "ftdi_sio", "ttyUSB0", "188:0"};
}

// Holds one reference to each of the two GLib objects and drops them when destroyed. The one ioctl
// handler serves the terminals of all plugged devices.
struct MockedUsbBus::Bed {
    Bed() : testbed(umockdev_testbed_new()), terminalRequests(umockdev_ioctl_base_new())
    {
        g_signal_connect(terminalRequests, "handle-ioctl", G_CALLBACK(serveTerminalRequest), nullptr);
    }
    ~Bed()
    {
        g_object_unref(terminalRequests);
        g_object_unref(testbed);
    }

    QString rootDir() const
    {
        // The library returns a newly allocated string, which is freed once Qt has made its own
        // copy.
        gchar *dir = umockdev_testbed_get_root_dir(testbed);
        const QString path = QString::fromLocal8Bit(dir);
        g_free(dir);
        return path;
    }

    QString sysDir() const
    {
        gchar *dir = umockdev_testbed_get_sys_dir(testbed);
        const QString path = QString::fromLocal8Bit(dir);
        g_free(dir);
        return path;
    }

    // A refused description is only logged, so the caller carries on with its next step.
    void add(const QByteArray &description)
    {
        GError *error = nullptr;
        if (!umockdev_testbed_add_from_string(testbed, description.constData(), &error)) {
            qWarning("mocked device refused: %s", error ? error->message : "");
            g_clear_error(&error);
        }
    }

    UMockdevTestbed *testbed;
    UMockdevIoctlBase *terminalRequests;
};

MockedUsbBus::MockedUsbBus() : m_bed(std::make_unique<Bed>()) {}

// Defaulted here because deleting the Bed needs its complete type.
MockedUsbBus::~MockedUsbBus() = default;

// Looks only at the environment variable; when that is unset the text is empty and the answer is
// false.
bool MockedUsbBus::preloaded()
{
    return qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("libumockdev-preload"));
}

// Makes the driver's sysfs directory without any device, so the driver appears loaded before a
// unit is plugged in.
void MockedUsbBus::loadUnitDriver()
{
    QDir().mkpath(m_bed->sysDir() + QStringLiteral("/bus/usb/drivers/") + orbanex::UnitIdentity::kUsbSerialDriver);
}

void MockedUsbBus::plug(const UsbSerialDevice &device)
{
    // Descriptions take paths without /sys, the other test bed calls take them with it. For
    // unitDevice(0) the chain is /devices/1-1, then 1-1:1.0, then ttyACM0.
    const QByteArray usb = "/devices/" + device.name;
    const QByteArray interface = usb + "/" + device.name + ":1.0";
    m_bed->add("P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + device.vendorId
               + "\nA: idProduct=" + device.productId + "\nA: product=" + device.product + "\n");
    m_bed->add("P: " + interface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
               + (device.driver.isEmpty() ? QByteArray() : "E: DRIVER=" + device.driver + "\n"));
    // A device without a driver gets its USB device and interface but no terminal.
    if (device.driver.isEmpty())
        return;
    QDir().mkpath(m_bed->sysDir() + QStringLiteral("/bus/usb/drivers/") + QString::fromLatin1(device.driver));
    // Three steps up from /sys/devices/1-1/1-1:1.0 lead to /sys, where the bus directory lies.
    umockdev_testbed_set_attribute_link(m_bed->testbed, ("/sys" + interface).constData(), "driver",
                                        ("../../../bus/usb/drivers/" + device.driver).constData());
    // The properties udev's rules give a USB serial port; the description is its model
    // with spaces as underscores, as udev stores it.
    const QByteArray tty = interface + "/" + device.tty;
    m_bed->add("P: " + tty + "\nN: " + device.tty + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" + device.tty
               + "\nE: ID_VENDOR_ID=" + device.vendorId + "\nE: ID_MODEL_ID=" + device.productId
               + "\nE: ID_MODEL=" + QByteArray(device.product).replace(' ', '_') + "\nE: ID_USB_DRIVER=" + device.driver
               + "\nA: dev=" + device.number + "\n");
    // As in the kernel's sysfs, a terminal's "device" leads to the interface its driver serves.
    umockdev_testbed_set_attribute_link(m_bed->testbed, ("/sys" + tty).constData(), "device", "..");
    GError *error = nullptr;
    if (!umockdev_testbed_attach_ioctl(m_bed->testbed, ("/dev/" + device.tty).constData(), m_bed->terminalRequests,
                                       &error)) {
        qWarning("mocked terminal requests not served: %s", error ? error->message : "");
        g_clear_error(&error);
    }
    // Sent after the links and the ioctl handler are in place, so a listener that inspects the
    // terminal on this event finds them.
    umockdev_testbed_uevent(m_bed->testbed, ("/sys" + tty).constData(), "add");
}

// The driver's directory stays, so the driver still appears loaded after the device is gone.
void MockedUsbBus::pull(const UsbSerialDevice &device)
{
    const QByteArray usb = "/sys/devices/" + device.name;
    // The event names the terminal's sysfs path, so it goes out while that path still exists.
    if (!device.driver.isEmpty())
        umockdev_testbed_uevent(m_bed->testbed, (usb + "/" + device.name + ":1.0/" + device.tty).constData(), "remove");
    umockdev_testbed_remove_device(m_bed->testbed, usb.constData());
    // The test bed leaves the links of the interface and the terminal, and the terminal's
    // device node, behind; a real system drops them with the device.
    const QString sys = m_bed->sysDir();
    // For unitDevice(0) these end in 1-1:1.0, ttyACM0, 166:0 and ttyACM0. The result of each
    // removal is ignored, so an entry that is already gone does no harm.
    for (const QString &link : {sys + QStringLiteral("/bus/usb/devices/") + QString::fromLatin1(device.name + ":1.0"),
                                sys + QStringLiteral("/class/tty/") + QString::fromLatin1(device.tty),
                                sys + QStringLiteral("/dev/char/") + QString::fromLatin1(device.number),
                                m_bed->rootDir() + QStringLiteral("/dev/") + QString::fromLatin1(device.tty)})
        QFile::remove(link);
}

// The descriptor is the test's end of the terminal: what is written to it is what a program with
// the device open reads.
int MockedUsbBus::terminalOf(const UsbSerialDevice &device) const
{
    return umockdev_testbed_get_dev_fd(m_bed->testbed, ("/dev/" + device.tty).constData());
}

} // namespace usbmock
