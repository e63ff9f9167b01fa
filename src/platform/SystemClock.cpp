#include "platform/SystemClock.h"

#include <chrono>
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

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}
