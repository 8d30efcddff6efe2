// Linked into every test of the ThreadSanitizer build, and only there.
//
// The sanitizer's runtime does not intercept pthread_mutex_clocklock, which the standard
// library calls for a timed lock with a steady-clock deadline (std::timed_mutex::try_lock_for).
// Such a lock goes unseen, and its unlock is then reported as the unlock of an unlocked
// mutex. This definition takes the place of the C library's: it turns the deadline into a
// wall-clock one and locks with pthread_mutex_timedlock, which the runtime does see. A jump
// of the wall clock during the wait would stretch or cut it, which a test run can bear.
#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace {

constexpr long long kNanosecondsPerSecond = 1'000'000'000;

long long nanoseconds(const timespec &t)
{
    return t.tv_sec * kNanosecondsPerSecond + t.tv_nsec;
}

} // namespace

extern "C" int pthread_mutex_clocklock(pthread_mutex_t *mutex, clockid_t clock, const timespec *deadline) noexcept
{
    if (clock != CLOCK_MONOTONIC && clock != CLOCK_REALTIME)
        return EINVAL;
    timespec wallDeadline = *deadline;
    if (clock == CLOCK_MONOTONIC) {
        timespec monotonicNow{};
        timespec wallNow{};
        clock_gettime(CLOCK_MONOTONIC, &monotonicNow);
        clock_gettime(CLOCK_REALTIME, &wallNow);
        const long long wall = nanoseconds(wallNow) + (nanoseconds(*deadline) - nanoseconds(monotonicNow));
        wallDeadline.tv_sec = wall / kNanosecondsPerSecond;
        wallDeadline.tv_nsec = wall % kNanosecondsPerSecond;
    }
    return pthread_mutex_timedlock(mutex, &wallDeadline);
}
