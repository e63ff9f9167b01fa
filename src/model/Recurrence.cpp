#include "model/Recurrence.h"

#include <algorithm>
#include <cmath>
#include <date/date.h>

namespace Recurrence {

namespace {

// The search gives up once the count it would try next reaches this; the largest count tried is
// therefore 524,288.
constexpr std::int64_t largestCount = 524'288;
constexpr int weeklyWindowDays = 15;
constexpr std::int64_t daySeconds = 86400;

// The occurrences of a counted rule: candidate(k) = start + k × step units, always from start.
//
// The answer is the smallest k ≥ 1 whose candidate is later than `after` (a candidate the
// calendar cannot compute counts as later), or none when that k is past the largest count.
// "Later than after" only ever turns from false to true as k grows, because each candidate lies
// on a later civil date than the one before and the calendar maps later wall times to later
// instants; so the doubling-then-bisection search over counts 1, 2, 4 … 524,288 finds this
// same k. Here k is estimated from the civil dates and confirmed with two calendar additions.
struct Counted {
    Calendar::Unit unit;
    std::int64_t step;
    const Calendar& calendar;
    // Every candidate is counted from the start's wall time.
    std::optional<Calendar::WallTime> start;

    Counted(Instant start, Calendar::Unit unit, std::int64_t step, const Calendar& calendar)
        : unit(unit), step(step), calendar(calendar), start(calendar.wallTime(start))
    {}

    // start + k × step units; none when the calendar cannot compute it or k × step overflows.
    std::optional<Instant> candidate(std::int64_t k) const
    {
        std::int64_t value = 0;
        if (!start || __builtin_mul_overflow(k, step, &value))
            return std::nullopt;
        return calendar.adding(unit, value, *start);
    }

    // The units between the civil dates of start and `after`, divided by the step: a count
    // whose candidate lies on or next to the date of `after`.
    std::int64_t estimate(Instant after) const
    {
        const auto& from = start;
        const auto to = calendar.wallTime(after);
        if (!from || !to)
            return 1;
        std::int64_t units = 0;
        switch (unit) {
        case Calendar::Unit::day:
            units = civilDay(*to) - civilDay(*from);
            break;
        case Calendar::Unit::month:
            units = (std::int64_t(to->year) - from->year) * 12 + (to->month - from->month);
            break;
        case Calendar::Unit::year:
            units = std::int64_t(to->year) - from->year;
            break;
        }
        return units / step;
    }

    static std::int64_t civilDay(const Calendar::WallTime& wall)
    {
        const date::year_month_day ymd{date::year{wall.year}, date::month{unsigned(wall.month)},
                                       date::day{unsigned(wall.day)}};
        return date::sys_days{ymd}.time_since_epoch().count();
    }
};

struct Probe {
    std::int64_t k;
    std::optional<Instant> candidate;
    bool later;
};

std::optional<Instant> countedSearch(const Counted& search, Instant after)
{
    const auto probe = [&](std::int64_t k) {
        const auto candidate = search.candidate(k);
        return Probe{k, candidate, !candidate || *candidate > after};
    };

    // Bracket the answer: `lo` not later (count 0 is start itself, never later), `hi` later.
    std::int64_t k = std::clamp<std::int64_t>(search.estimate(after), 1, largestCount);
    Probe hi = probe(k);
    std::int64_t lo = 0;
    if (hi.later) {
        // Walk down in growing strides until a count that is not later.
        for (std::int64_t stride = 1; hi.k > 1; stride *= 2) {
            const Probe below = probe(std::max<std::int64_t>(hi.k - stride, 1));
            if (!below.later) {
                lo = below.k;
                break;
            }
            hi = below;
        }
    } else {
        // Walk up in growing strides; past the largest count there is no answer.
        lo = hi.k;
        for (std::int64_t stride = 1;; stride *= 2) {
            if (lo == largestCount)
                return std::nullopt;
            const Probe above = probe(std::min(lo + stride, largestCount));
            if (above.later) {
                hi = above;
                break;
            }
            lo = above.k;
        }
    }
    while (hi.k - lo >= 2) {
        const Probe mid = probe(lo + (hi.k - lo) / 2);
        if (mid.later)
            hi = mid;
        else
            lo = mid.k;
    }
    return hi.candidate;
}

// The wanted weekdays as bits 1 (Sunday) to 7 (Saturday); members outside 1 to 7 never match.
using Weekdays = unsigned;

Weekdays weekday(int day)
{
    return day >= 1 && day <= 7 ? 1u << day : 0;
}

Weekdays weekdays(const std::set<int>& days)
{
    Weekdays bits = 0;
    for (int day : days)
        bits |= weekday(day);
    return bits;
}

bool wanted(Weekdays days, int day)
{
    return (days & weekday(day)) != 0;
}

// The weekly search looks at the day that contains `after` and the 14 after it, one calendar
// day at a time, and takes the first wanted weekday whose time of day is later than `after`.
std::optional<Instant> weeklySearchByCalendar(Weekdays days, Calendar::TimeOfDay time,
                                              Instant after, const Calendar& calendar)
{
    auto day = calendar.startOfDay(after);
    for (int i = 0; i < weeklyWindowDays && day; ++i) {
        if (wanted(days, calendar.weekday(*day))) {
            const auto candidate = calendar.settingTime(time, *day);
            if (candidate && *candidate > after)
                return candidate;
        }
        day = calendar.adding(Calendar::Unit::day, 1, *day);
    }
    return std::nullopt;
}

// The same search as plain arithmetic where the zone keeps one offset from well before the
// day of `after` to well after the last day looked at: every wall time then exists once, so
// the days and their times follow from the offset alone. None when that does not hold.
std::optional<std::optional<Instant>> weeklySearchByOffset(Weekdays days, Calendar::TimeOfDay time,
                                                           Instant after, const Calendar& calendar)
{
    // A margin beyond the window larger than any change of offset, so that no wall time in the
    // window has a second reading in a neighbouring period.
    constexpr double margin = 3 * daySeconds;
    constexpr double latestYearStart = 27000.0 * 365.2425 * daySeconds;
    const auto span = calendar.span(after);
    if (!span || std::abs(after.unixSeconds()) > latestYearStart || after - margin < span->begin ||
        after + (weeklyWindowDays + 1) * daySeconds + margin > span->end)
        return std::nullopt;

    // Whole seconds as the calendar splits them: on the 2001 reference, then to Unix time.
    constexpr std::int64_t referenceUnix = 978307200;
    const std::int64_t local =
        static_cast<std::int64_t>(std::floor(after.sinceReference)) + referenceUnix + span->offset;
    const std::int64_t firstDay = local / daySeconds - (local % daySeconds < 0 ? 1 : 0);
    const std::int64_t timeOfDay = time.hour * 3600 + time.minute * 60 + time.second;
    for (std::int64_t day = firstDay; day < firstDay + weeklyWindowDays; ++day) {
        // 1 January 1970 was a Thursday, weekday 5 when Sunday is 1.
        if (!wanted(days, int(((day + 4) % 7 + 7) % 7) + 1))
            continue;
        const std::int64_t unix = day * daySeconds + timeOfDay - span->offset;
        const Instant candidate{double(unix - referenceUnix)};
        if (candidate > after)
            return std::optional<Instant>(candidate);
    }
    return std::optional<Instant>();
}

std::optional<Instant> weeklySearch(Instant start, const std::set<int>& days, Instant after,
                                    const Calendar& calendar)
{
    const Weekdays wantedDays = days.empty() ? weekday(calendar.weekday(start)) : weekdays(days);
    const Calendar::TimeOfDay time = calendar.timeOfDay(start);
    if (const auto found = weeklySearchByOffset(wantedDays, time, after, calendar))
        return *found;
    return weeklySearchByCalendar(wantedDays, time, after, calendar);
}

} // namespace

std::optional<Instant> next(Instant start, const Repeat& rule, Instant after,
                            const Calendar& calendar)
{
    if (after < start)
        return start;
    switch (rule.kind()) {
    case Repeat::Kind::never:
        return std::nullopt;
    case Repeat::Kind::daily:
        return countedSearch({start, Calendar::Unit::day, 1, calendar}, after);
    case Repeat::Kind::monthly:
        return countedSearch({start, Calendar::Unit::month, 1, calendar}, after);
    case Repeat::Kind::yearly:
        return countedSearch({start, Calendar::Unit::year, 1, calendar}, after);
    case Repeat::Kind::everyDays:
        return countedSearch({start, Calendar::Unit::day, rule.n() >= 2 ? rule.n() : 1, calendar},
                             after);
    case Repeat::Kind::weekly:
        return weeklySearch(start, rule.days(), after, calendar);
    }
    return std::nullopt;
}

} // namespace Recurrence
