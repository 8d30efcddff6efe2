#pragma once

#include <QString>
#include <QtGlobal>

namespace orbanex {

// How the handheld unit shows itself on the USB bus and among the serial ports.
namespace UnitIdentity {

// The device description of the unit's USB serial port, and the start of its friendly name.
inline const QString kDescription = QStringLiteral("ORBANEX diagnostic tool");

// The system's USB serial driver that presents the unit as a serial port.
inline const QString kUsbSerialDriver = QStringLiteral("cdc_acm");

// The stable name the installed udev rule gives the unit's port; preferred when it exists.
inline const QString kDeviceLink = QStringLiteral("/dev/orbanex");

inline constexpr quint16 kVendorId = ORBANEX_USB_VENDOR_ID;
inline constexpr quint16 kProductId = 0x0001;

} // namespace UnitIdentity

} // namespace orbanex
