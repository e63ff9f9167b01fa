#pragma once

#include "platform/Clock.h"

// The real time and real sleeps.
class SystemClock final : public Clock {
public:
    Instant now() const override;
    void sleep(double seconds) override;
    void sleep(double seconds, std::stop_token stop) override;

    // One shared instance for code that has no clock handed in.
    static SystemClock& shared();
};
