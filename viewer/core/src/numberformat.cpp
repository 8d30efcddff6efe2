/*
 * Writes numbers as characters into a caller's buffer, using a decimal point that can be switched
 * to the user's locale. The writers return the position after their last character, so calls can
 * be chained; they add no terminating null and do not check the room left, which the caller must
 * provide. std::to_chars and integer arithmetic give the digits independently of the locale, and
 * the decimal point, which may take several bytes, is put in separately.
 */
#include "logscope_core/numberformat.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace logscope {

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
    // newlocale fails when the environment names a locale that is not installed; the full stop
    // serves then.
    if (!user)
        return QByteArrayLiteral(".");
    // The returned text belongs to the locale object, so it is copied before freelocale.
    QByteArray point(nl_langinfo_l(RADIXCHAR, user));
    freelocale(user);
    return point.isEmpty() ? QByteArrayLiteral(".") : point;
}

// Writes six decimals, right-aligned in at least width bytes: 5 with width 10 becomes two blanks
// and 5.000000. A longer number is not cut. A decimal point of two bytes takes up two of the
// places.
char *NumberFormat::writeFixed(char *out, double value, int width) const
{
    // Enough for the longest double in this form: a sign, 309 digits, the point and six decimals.
    char digits[360];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    const qsizetype length = ec == std::errc() ? end - digits : 0;
    const char *point = static_cast<const char *>(std::memchr(digits, '.', size_t(length)));
    // Infinity and NaN come without a point, so their whole text is treated as the part before it.
    const qsizetype wholeLength = point ? point - digits : length;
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

// For divisors 1, 10, 100 and 1000 the six decimals come from exact integer arithmetic: -1234 with
// divisor 100 gives -12.340000. Other divisors go through a double in writeFixed.
char *NumberFormat::writeQuotient(char *out, qint32 raw, int divisor, int width) const
{
    int fractionDigits = 0;
    switch (divisor) {
    case 1:
        fractionDigits = 0;
        break;
    case 10:
        fractionDigits = 1;
        break;
    case 100:
        fractionDigits = 2;
        break;
    case 1000:
        fractionDigits = 3;
        break;
    default:
        return writeFixed(out, double(raw) / divisor, width);
    }
    const bool negative = raw < 0;
    // Negating as unsigned also works for the smallest qint32, whose magnitude 2147483648 does not
    // fit the signed type.
    const quint32 magnitude = negative ? 0u - quint32(raw) : quint32(raw);
    char whole[12];
    const char *wholeEnd = std::to_chars(whole, whole + sizeof whole, magnitude / quint32(divisor)).ptr;
    const qsizetype written = qsizetype(negative) + (wholeEnd - whole) + m_decimalPoint.size() + 6;
    for (qsizetype pad = width - written; pad > 0; --pad)
        *out++ = ' ';
    if (negative)
        *out++ = '-';
    out = std::copy(static_cast<const char *>(whole), wholeEnd, out);
    out = std::copy_n(m_decimalPoint.constData(), m_decimalPoint.size(), out);
    quint32 fraction = magnitude % quint32(divisor);
    // Places beyond fractionDigits keep their zeros, so the result has six decimals whatever the
    // divisor.
    char digits[6] = {'0', '0', '0', '0', '0', '0'};
    for (int d = fractionDigits - 1; d >= 0; --d) {
        digits[d] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return std::copy_n(digits, 6, out);
}

// For a power of ten, writes as many decimals as the divisor has zeros, without padding: -1205
// with divisor 100 gives -12.05. A divisor of 1 gives the plain integer.
char *NumberFormat::writeResolution(char *out, qint32 raw, int divisor) const
{
    int decimals = 0;
    for (int rest = divisor; rest >= 10 && rest % 10 == 0; rest /= 10)
        ++decimals;
    if (divisor <= 1)
        return writeSigned(out, raw);
    const bool negative = raw < 0;
    const quint32 magnitude = negative ? 0u - quint32(raw) : quint32(raw);
    if (negative)
        *out++ = '-';
    out = std::to_chars(out, out + 12, magnitude / quint32(divisor)).ptr;
    if (decimals == 0)
        return out;
    out = std::copy_n(m_decimalPoint.constData(), m_decimalPoint.size(), out);
    quint32 fraction = magnitude % quint32(divisor);
    char digits[10];
    // Filled from the last place backwards, so that a remainder of 5 with two decimals becomes 05.
    for (int d = decimals - 1; d >= 0; --d) {
        digits[d] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return std::copy_n(digits, decimals, out);
}

// Rounds to the given number of decimals and does not pad. With 0 decimals there is no point to
// replace; if the digits do not fit the local buffer, nothing is written.
char *NumberFormat::writeDecimals(char *out, double value, int decimals) const
{
    char digits[360];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    const char *last = ec == std::errc() ? end : digits;
    const char *point = std::find(static_cast<const char *>(digits), last, '.');
    out = std::copy(static_cast<const char *>(digits), point, out);
    if (point != last) {
        out = std::copy_n(m_decimalPoint.constData(), m_decimalPoint.size(), out);
        out = std::copy(point + 1, last, out);
    }
    return out;
}

char *NumberFormat::writeSigned(char *out, qint32 value)
{
    // to_chars may use 12 bytes from out, one more than the longest text, -2147483648, needs.
    return std::to_chars(out, out + 12, value).ptr;
}

char *NumberFormat::writeUnsigned(char *out, quint32 value)
{
    return std::to_chars(out, out + 11, value).ptr;
}

} // namespace logscope
