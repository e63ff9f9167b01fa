#pragma once

#include "model/Instant.h"

#include <stop_token>

// Every reading of the time and every wait goes through a clock, so that tests can run hours of
// planner time and seconds of automation pauses in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Blocks the calling thread for that many seconds (nothing for zero or less).
    virtual void sleep(double seconds) = 0;
    // The same, returning early once `stop` is requested. A clock that cannot be woken sleeps
    // the whole length.
    virtual void sleep(double seconds, std::stop_token stop)
    {
        if (!stop.stop_requested())
            sleep(seconds);
    }
};
