/*
 * Waits on a condition that nothing signals, so only the stop token ends it; a wait without a
 * token aborts.
 */
#include "support/SleepsUntilStopped.h"

#include <condition_variable>
#include <mutex>
#include <QtGlobal>

namespace Support {

void SleepsUntilStopped::sleep(double)
{
    qFatal("an uninterruptible sleep would hold up the quit");
}

void SleepsUntilStopped::sleep(double, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    woken.wait(lock, stop, [] { return false; });
}

} // namespace Support
