#pragma once

#include "model/Calendar.h"

namespace Support {

// The instant of a local wall time in `calendar`; fails the test run loudly when there is none.
Instant wall(const Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0,
             int second = 0);

// A calendar for a zone and locale that must exist on the test machine.
Calendar calendar(const char* zone, const char* locale = "en_US");

} // namespace Support
