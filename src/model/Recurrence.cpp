#include "model/Recurrence.h"

namespace Recurrence {

namespace {

constexpr std::int64_t doublingLimit = 1'000'001;
constexpr int weeklyWindowDays = 15;

struct Counted {
    Instant start;
    Calendar::Unit unit;
    std::int64_t step;
    const Calendar& calendar;

    // start + k × step units; none when the calendar cannot compute it or k × step overflows.
    std::optional<Instant> candidate(std::int64_t k) const
    {
        std::int64_t value = 0;
        if (__builtin_mul_overflow(k, step, &value))
            return std::nullopt;
        return calendar.adding(unit, value, start);
    }

    bool laterThan(std::int64_t k, Instant after) const
    {
        const auto c = candidate(k);
        return !c || *c > after;
    }
};

// The smallest k whose candidate is later than `after`: doubling, then bisection.
std::optional<Instant> countedSearch(const Counted& search, Instant after)
{
    std::int64_t lo = 0;
    std::int64_t k = 1;
    std::int64_t hi = 0;
    while (true) {
        if (search.laterThan(k, after)) {
            hi = k;
            break;
        }
        lo = k;
        k *= 2;
        if (k >= doublingLimit)
            return std::nullopt;
    }
    while (hi - lo >= 2) {
        const std::int64_t mid = (lo + hi) / 2;
        if (search.laterThan(mid, after))
            hi = mid;
        else
            lo = mid;
    }
    return search.candidate(hi);
}

std::optional<Instant> weeklySearch(Instant start, const std::set<int>& days, Instant after,
                                    const Calendar& calendar)
{
    const std::set<int> wanted = days.empty() ? std::set<int>{calendar.weekday(start)} : days;
    const Calendar::TimeOfDay time = calendar.timeOfDay(start);
    auto day = calendar.startOfDay(after);
    for (int i = 0; i < weeklyWindowDays && day; ++i) {
        if (wanted.count(calendar.weekday(*day))) {
            const auto candidate = calendar.settingTime(time, *day);
            if (candidate && *candidate > after)
                return candidate;
        }
        day = calendar.adding(Calendar::Unit::day, 1, *day);
    }
    return std::nullopt;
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
