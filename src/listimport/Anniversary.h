#pragma once

#include "listimport/ListImport.h"
#include "model/Calendar.h"

#include <optional>

// The times of a yearly message made from a date (a birthday): its first time after a moment, and
// the start it is stored with, so that the planner's own rule places every later year.
namespace ListImport::Anniversary {

// The next anniversary of `date` at `time` strictly after `now`, whose year is `year` in the
// calendar; none where the calendar cannot place it. A date without a year counts as one of a
// leap year, so that 29 February keeps its day.
std::optional<Instant> next(const CellDate& date, Calendar::TimeOfDay time,
                            const Calendar& calendar, Instant now, int year);

// How the message is stored: counted from `start`, it comes on `first` and every year after.
// A 29 February whose first time falls in a common year starts on the last 29 February before
// it, claimed up to `now`: the yearly rule then gives the 29th in leap years and its own day in
// the others, once a year.
struct Stored {
    Instant start;
    std::optional<Instant> claimedUntil;
};
Stored stored(const CellDate& date, Calendar::TimeOfDay time, const Calendar& calendar, Instant now,
              Instant first);

} // namespace ListImport::Anniversary
