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
