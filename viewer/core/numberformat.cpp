/*
 * Formats numbers as text into a buffer that the caller owns. Each writer returns the position
 * after its last character and adds no terminator, so calls can be chained. Fixed-point values
 * take their separator from m_decimalPoint, which switchToUserLocale replaces with the user's own;
 * the integer writers depend on no locale.
 */
#include "numberformat.h"

#include <charconv>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

void NumberFormat::switchToUserLocale()
{
    m_decimalPoint = userDecimalPoint();
    m_switched = true;
}

QByteArray NumberFormat::userDecimalPoint()
{
    // Resolved without touching the process locale, so nothing else in the
    // process changes its formatting behind its back.
    locale_t user = newlocale(LC_ALL_MASK, "", locale_t(nullptr));
    if (!user)
        return QByteArrayLiteral(".");
    QByteArray point(nl_langinfo_l(RADIXCHAR, user));
    freelocale(user);
    return point.isEmpty() ? QByteArrayLiteral(".") : point;
}

char *NumberFormat::writeFixed(char *out, double value, int width) const
{
    // The longest double needs 317 characters here: a sign, 309 whole digits, a point and six
    // decimals.
    char digits[360];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    const qsizetype length = ec == std::errc() ? end - digits : 0;
    const char *point = static_cast<const char *>(std::memchr(digits, '.', size_t(length)));
    const qsizetype wholeLength = point ? point - digits : length;
    // The one-byte '.' gives way to a separator that may be several bytes, and width counts bytes.
    // With a one-byte separator, 12.5 becomes 9 bytes, so a width of 10 adds one space.
    const qsizetype written = point ? length - 1 + m_decimalPoint.size() : length;
    for (qsizetype pad = width - written; pad > 0; --pad)
        *out++ = ' ';
    out = std::copy_n(digits, wholeLength, out);
    if (point) {
        out = std::copy_n(m_decimalPoint.constData(), m_decimalPoint.size(), out);
        out = std::copy(point + 1, static_cast<const char *>(end), out);
    }
    return out;
}

char *NumberFormat::writeSigned(char *out, qint32 value)
{
    return std::to_chars(out, out + 12, value).ptr;
}

char *NumberFormat::writeUnsigned(char *out, quint32 value)
{
    return std::to_chars(out, out + 11, value).ptr;
}
