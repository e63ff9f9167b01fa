#pragma once

#include "platform/Clock.h"

#include <mutex>
#include <vector>

namespace Support {

// A clock that only moves when told to, or when someone sleeps on it: a sleep returns at once
// and moves the time forward by its length. Sleeps are recorded so tests can check the waits.
// Safe to use from the worker thread and the test thread at once.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Instant start = Instant{}) : m_now(start) {}

    Instant now() const override;
    using Clock::sleep;
    void sleep(double seconds) override;

    void set(Instant instant);
    void advance(double seconds);
    std::vector<double> sleeps() const;
    void clearSleeps();

private:
    mutable std::mutex m_mutex;
    Instant m_now;
    std::vector<double> m_sleeps;
};

} // namespace Support
