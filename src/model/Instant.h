#pragma once

#include <cmath>
#include <compare>
#include <limits>

// An absolute point in time with sub-second precision. Stored as the plan file stores it:
// seconds since 2001-01-01 00:00:00 UTC, so a value read from the file writes back unchanged.
struct Instant {
    double sinceReference = 0;

    static constexpr double unixOffset = 978307200.0;

    static constexpr Instant fromUnix(double secondsSince1970)
    {
        return Instant{secondsSince1970 - unixOffset};
    }
    constexpr double unixSeconds() const { return sinceReference + unixOffset; }

    // Later than every instant any record holds; a key for things that never happen.
    static constexpr Instant distantFuture() { return Instant{63113904000.0}; }

    constexpr Instant operator+(double seconds) const { return Instant{sinceReference + seconds}; }
    constexpr Instant operator-(double seconds) const { return Instant{sinceReference - seconds}; }
    constexpr double operator-(Instant other) const { return sinceReference - other.sinceReference; }

    constexpr auto operator<=>(const Instant&) const = default;
    constexpr bool operator==(const Instant&) const = default;
};
