/*
 * Keeps the time and the record of sleeps under one mutex, so that a thread reading the clock
 * never sees a sleep half done.
 */
#include "support/VirtualClock.h"

namespace Support {

Instant VirtualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void VirtualClock::sleep(double seconds)
{
    std::lock_guard lock(m_mutex);
    m_sleeps.push_back(seconds);
    if (seconds > 0)
        m_now = m_now + seconds;
    // The count is compared with the sleeps on record, so clearSleeps() restarts it. With a count
    // of 2, the second sleep first moves the time and then requests the stop, and the time kept
    // includes it.
    if (m_stopAt && m_sleeps.size() == *m_stopAt) {
        m_stop.request_stop();
        m_stoppedAt = m_now;
    }
}

void VirtualClock::stopAtSleep(std::size_t count, std::stop_source stop)
{
    std::lock_guard lock(m_mutex);
    m_stopAt = count;
    m_stop = std::move(stop);
    m_stoppedAt.reset();
}

std::optional<Instant> VirtualClock::stoppedAt() const
{
    std::lock_guard lock(m_mutex);
    return m_stoppedAt;
}

void VirtualClock::set(Instant instant)
{
    std::lock_guard lock(m_mutex);
    m_now = instant;
}

void VirtualClock::advance(double seconds)
{
    std::lock_guard lock(m_mutex);
    m_now = m_now + seconds;
}

std::vector<double> VirtualClock::sleeps() const
{
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}

void VirtualClock::clearSleeps()
{
    std::lock_guard lock(m_mutex);
    m_sleeps.clear();
}

} // namespace Support
