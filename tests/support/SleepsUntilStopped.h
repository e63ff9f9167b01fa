#pragma once

#include "platform/Clock.h"

namespace Support {

// A clock that stands at one instant and whose waits last until they are stopped: a send job is
// caught between two recipients until the app quits. A wait that cannot be stopped would hold up
// the quit for ever, so it ends the test.
class SleepsUntilStopped final : public Clock {
public:
    explicit SleepsUntilStopped(Instant now) : m_now(now) {}

    Instant now() const override { return m_now; }
    void sleep(double seconds) override;
    void sleep(double seconds, std::stop_token stop) override;

private:
    Instant m_now;
};

} // namespace Support
