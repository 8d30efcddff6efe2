#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace logscope {

// The decimal separator every number of the viewer is written with. It is the
// point until the first CSV export; the export then switches the whole
// program to the separator of the user's locale for the rest of the run.
class NumberFormat {
public:
    const QByteArray &decimalPoint() const { return m_decimalPoint; }
    bool switchedToUserLocale() const { return m_switched; }

    // Takes the separator of the locale named by the environment (LC_ALL,
    // LC_NUMERIC, LANG), resolved as the C runtime resolves it; an unknown
    // locale leaves the point.
    void switchToUserLocale();

    static QByteArray userDecimalPoint();

    // Each writer appends to `out` (room for 400 bytes needed) and returns
    // the new end.
    char *writeFixed(char *out, double value, int width) const; // "%*.6f"
    // "%*.6f" of raw / divisor in double precision. For the decimal divisors
    // the digits come from integer arithmetic: the double quotient lies within
    // one ulp of raw / 10^n, so six decimals print it exactly.
    char *writeQuotient(char *out, qint32 raw, int divisor, int width) const;
    // raw / divisor with as many decimals as the divisor has zeros, from
    // integer arithmetic, so a value reads as exactly as it was recorded
    // (184.79 rather than the float's 184.789993).
    char *writeResolution(char *out, qint32 raw, int divisor) const;
    // `value` rounded to `decimals` decimals, no padding.
    char *writeDecimals(char *out, double value, int decimals) const;
    static char *writeSigned(char *out, qint32 value);    // "%d"
    static char *writeUnsigned(char *out, quint32 value); // "%u"

private:
    QByteArray m_decimalPoint = ".";
    bool m_switched = false;
};

} // namespace logscope
