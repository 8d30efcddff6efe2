#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace orbanex {

// Keeps every core busy while it lives: one spinning thread per core, stopped and
// joined by the destructor. For tests that must hold on a loaded machine.
class CpuLoad {
public:
    CpuLoad()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            m_spinners.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~CpuLoad()
    {
        m_stop = true;
        for (std::thread &spinner : m_spinners)
            spinner.join();
    }
    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_spinners;
};

} // namespace orbanex
