#include "listimport/Anniversary.h"

namespace ListImport::Anniversary {

namespace {

// A leap year: a date without a year keeps 29 February.
constexpr int yearlessYear = 2000;

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::optional<Instant> next(const CellDate& date, Calendar::TimeOfDay time,
                            const Calendar& calendar, Instant now, int year)
{
    // Adding whole years keeps the wall time and clamps 29 February, as a yearly message does.
    const Calendar::WallTime& w = date.wall;
    const int from = date.hasYear ? w.year : yearlessYear;
    const Calendar::WallTime birth{from, w.month, w.day, time.hour, time.minute, 0, 0};
    for (int ahead = 0; ahead < 2; ++ahead) {
        const auto at = calendar.adding(Calendar::Unit::year, year - from + ahead, birth);
        if (!at)
            return std::nullopt;
        if (*at > now)
            return at;
    }
    return std::nullopt;
}

Stored stored(const CellDate& date, Calendar::TimeOfDay time, const Calendar& calendar, Instant now,
              Instant first)
{
    const auto wall = calendar.wallTime(first);
    if (date.wall.month != 2 || date.wall.day != 29 || !wall || leap(wall->year))
        return {first, std::nullopt};
    int year = wall->year - 1;
    while (!leap(year))
        --year;
    const auto leapDay = calendar.instant({year, 2, 29, time.hour, time.minute, 0, 0});
    if (!leapDay)
        return {first, std::nullopt};
    return {*leapDay, now};
}

} // namespace ListImport::Anniversary
