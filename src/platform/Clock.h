#pragma once

#include "model/Instant.h"

// Every reading of the time and every wait goes through a clock, so that tests can run hours of
// planner time and seconds of automation pauses in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Blocks the calling thread for that many seconds (nothing for zero or less).
    virtual void sleep(double seconds) = 0;
};
