#pragma once

#include "platform/Clock.h"

#include <mutex>
#include <optional>
#include <stop_token>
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
    // Requests `stop` at the end of the sleep that makes `count` in all, as a quit that comes
    // while something waits; the time of that moment is kept.
    void stopAtSleep(std::size_t count, std::stop_source stop);
    std::optional<Instant> stoppedAt() const;

private:
    mutable std::mutex m_mutex;
    Instant m_now;
    std::vector<double> m_sleeps;
    std::optional<std::size_t> m_stopAt;
    std::stop_source m_stop{std::nostopstate};
    std::optional<Instant> m_stoppedAt;
};

} // namespace Support
