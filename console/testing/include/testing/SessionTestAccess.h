#pragma once

#include "session/DeviceSession.h"
#include "session/SessionModels.h"

#include <utility>

namespace orbanex {

// Writes the session's models as the unit's frames would have, for tests that set up
// a state without sending those frames.
class SessionTestAccess {
public:
    explicit SessionTestAccess(DeviceSession &session) : m_session(session) {}

    template <typename Writer>
    auto updateModels(Writer &&writer)
    {
        return m_session.updateModels(std::forward<Writer>(writer));
    }

private:
    DeviceSession &m_session;
};

} // namespace orbanex
