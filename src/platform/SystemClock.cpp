/*
 * Reads the system's wall clock as fractional seconds since the Unix epoch, and blocks the calling
 * thread for waits, one kind of which a stop request can cut short.
 */
#include "platform/SystemClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

Instant SystemClock::now() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromUnix(std::chrono::duration<double>(sinceEpoch).count());
}

void SystemClock::sleep(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SystemClock::sleep(double seconds, std::stop_token stop)
{
    if (seconds <= 0)
        return;
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // The predicate stays false, so a spurious wake-up does not end the wait.
    woken.wait_for(lock, stop, std::chrono::duration<double>(seconds), [] { return false; });
}

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}
