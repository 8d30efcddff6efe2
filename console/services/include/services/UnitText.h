#pragma once

#include <QByteArray>
#include <QString>

namespace orbanex {

// The unit's texts are 8-bit Latin-1, one byte a character, both ways.
inline QString unitText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

inline QByteArray toUnit(const QString &text)
{
    return text.toLatin1();
}

} // namespace orbanex
