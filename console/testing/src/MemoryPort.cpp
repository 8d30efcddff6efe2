/*
 * Simulates a serial line with two byte buffers behind one mutex: feed() fills the input that
 * readByte() drains, and write() appends to the output that takeWritten() empties. A reader may
 * block on a condition variable, so feed(), close(), cancelWaits() and takeDeviceAway() change the
 * state under the lock and notify once it is released. Feed after open(), because a successful
 * open discards earlier input.
 */
#include "testing/MemoryPort.h"

#include <utility>

namespace orbanex {

bool MemoryPort::open(const std::string &path)
{
    std::lock_guard lock(m_mutex);
    // A failed open keeps the earlier path, pending input and gone flag; only a successful one
    // resets them.
    if (m_openError != 0) {
        m_error = SystemError::fromCode(m_openError);
        m_open = false;
        return false;
    }
    m_error = {};
    m_path = path;
    m_open = true;
    m_gone = false;
    m_input.clear();
    return true;
}

bool MemoryPort::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    m_inputArrived.notify_all();
    return true;
}

bool MemoryPort::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool MemoryPort::readByte(std::uint8_t &byte)
{
    std::unique_lock lock(m_mutex);
    const auto nothingWillCome = [this] { return !m_open || m_gone || m_waitsCancelled; };
    if (!m_inputArrived.wait_for(lock, m_readTimeout, [&] { return !m_input.empty() || nothingWillCome(); }))
        return false;
    // Closed, gone or cancelled wins over pending input: with 3 bytes queued and waits cancelled,
    // the read fails and the 3 bytes stay until resumeWaits() lets them be read.
    if (nothingWillCome() || m_input.empty())
        return false;
    byte = m_input.front();
    m_input.pop_front();
    return true;
}

bool MemoryPort::write(std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return false;
    // Output gathers across close and reopen until takeWritten() is called.
    m_written.insert(m_written.end(), bytes.begin(), bytes.end());
    return true;
}

SystemError MemoryPort::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void MemoryPort::feed(std::span<const std::uint8_t> bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_input.insert(m_input.end(), bytes.begin(), bytes.end());
    }
    m_inputArrived.notify_all();
}

std::vector<std::uint8_t> MemoryPort::takeWritten()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_written, {});
}

std::size_t MemoryPort::pendingInput() const
{
    std::lock_guard lock(m_mutex);
    return m_input.size();
}

void MemoryPort::setReadTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(m_mutex);
    m_readTimeout = timeout;
}

void MemoryPort::setOpenError(int code)
{
    std::lock_guard lock(m_mutex);
    m_openError = code;
}

std::string MemoryPort::openedPath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

bool MemoryPort::deviceGone() const
{
    std::lock_guard lock(m_mutex);
    // False after close(), although m_gone stays set until the next successful open.
    return m_open && m_gone;
}

void MemoryPort::cancelWaits()
{
    {
        std::lock_guard lock(m_mutex);
        m_waitsCancelled = true;
    }
    m_inputArrived.notify_all();
}

void MemoryPort::resumeWaits()
{
    std::lock_guard lock(m_mutex);
    m_waitsCancelled = false;
}

void MemoryPort::takeDeviceAway()
{
    {
        std::lock_guard lock(m_mutex);
        m_gone = true;
    }
    m_inputArrived.notify_all();
}

} // namespace orbanex
