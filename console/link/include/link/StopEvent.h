#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orbanex {

// An auto-reset event: set() wakes one waiter, and a successful wait clears it again.
class StopEvent {
public:
    void set()
    {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_condition.notify_one();
    }

    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }

    // True when the event was signalled within `timeout` (zero: just look); clears it.
    bool wait(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        // A zero wait only looks: even an expired wait_for puts the thread to sleep for a
        // scheduler tick, which the reader would pay between every two frames.
        const bool signalled =
            timeout.count() <= 0 ? m_signalled : m_condition.wait_for(lock, timeout, [this] { return m_signalled; });
        m_signalled = false;
        return signalled;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
};

} // namespace orbanex
