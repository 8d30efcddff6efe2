/*
 * Splits a status reply into three key bytes, three one-byte fields and the text before the
 * closing '^'.
 */
#include "simunit/UnitStatus.h"

namespace simunit {

std::optional<UnitStatus> UnitStatus::parse(QByteArrayView data)
{
    if (data.size() < 7 || data.back() != '^')
        return std::nullopt;
    UnitStatus status;
    for (int i = 0; i < 3; ++i)
        status.keyBytes[std::size_t(i)] = quint8(data[i]);
    status.requestState = quint8(data[3]);
    status.choice = quint8(data[4]);
    status.menuLoaded = quint8(data[5]);
    // A 17-byte reply leaves 10 text bytes; 7 bytes leave none.
    status.replyText = data.sliced(6, data.size() - 7).toByteArray();
    return status;
}

} // namespace simunit
