/*
 * Turns wall times and zone names into values that a test can use without a check, because a
 * lookup that finds nothing prints what was asked for and aborts the whole process.
 */
#include "support/Wall.h"

#include <cstdio>
#include <cstdlib>

namespace Support {

Instant wall(const Calendar& calendar, int year, int month, int day, int hour, int minute,
             int second)
{
    const auto instant = calendar.instant({year, month, day, hour, minute, second, 0});
    if (!instant) {
        std::fprintf(stderr, "no instant for %04d-%02d-%02d\n", year, month, day);
        std::abort();
    }
    return *instant;
}

Calendar calendar(const char* zone, const char* locale)
{
    const auto found = Calendar::named(zone, locale);
    if (!found) {
        std::fprintf(stderr, "unknown zone %s\n", zone);
        std::abort();
    }
    return *found;
}

} // namespace Support
