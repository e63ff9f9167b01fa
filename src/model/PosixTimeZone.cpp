/*
 * Turns a POSIX TZ rule, given as text or read from the end of a compiled tz file, into two
 * offsets and an optional pair of change rules. Parsing is all or nothing: one unexpected
 * character gives no zone. To answer for an instant, the changes of the surrounding years are
 * computed, sorted and walked until the stretch holding the instant is found. Local times are
 * resolved by trying both offsets against that same lookup.
 */
#include "model/PosixTimeZone.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <date/date.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

constexpr std::int64_t hour = 3600;
constexpr std::int64_t day = 24 * hour;

// Reads the text left to right; every read returns false on text it does not expect.
struct Reader {
    // A view only: the text must outlive the reader. A failed read may leave `at` moved, so the
    // parser gives up instead of trying another form.
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    bool peek(char c) const { return !done() && text[at] == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++at;
        return true;
    }

    // Checks the limit after each digit, so a long run of digits stops before it can overflow.
    // There is no lower bound; callers that need at least 1 test for it.
    bool number(int limit, int& value)
    {
        if (done() || !std::isdigit(static_cast<unsigned char>(text[at])))
            return false;
        value = 0;
        while (!done() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            value = value * 10 + (text[at++] - '0');
            if (value > limit)
                return false;
        }
        return true;
    }

    // "CET" or "<+0330>": three or more characters.
    bool name()
    {
        const std::size_t from = at;
        if (take('<')) {
            while (!done() && !peek('>'))
                ++at;
            // The count includes both brackets, so 5 means three characters between them, as in
            // "<+03>".
            return take('>') && at - from >= 5;
        }
        while (!done() && std::isalpha(static_cast<unsigned char>(text[at])))
            ++at;
        return at - from >= 3;
    }

    // [+-]hh[:mm[:ss]], hours up to `hourLimit`; in seconds.
    bool time(int hourLimit, std::int64_t& seconds)
    {
        // The sign is taken once and covers the whole value: "-1:30" is -(3600 + 1800) = -5400,
        // not -3600 + 1800.
        const bool negative = take('-');
        if (!negative)
            take('+');
        int h = 0;
        int m = 0;
        int s = 0;
        if (!number(hourLimit, h))
            return false;
        if (take(':') && (!number(59, m) || (take(':') && !number(59, s))))
            return false;
        seconds = h * hour + m * 60 + s;
        if (negative)
            seconds = -seconds;
        return true;
    }
};

std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned dayOfMonth)
{
    const date::year_month_day ymd{date::year{int(year)}, date::month{month},
                                   date::day{dayOfMonth}};
    return date::sys_days{ymd}.time_since_epoch().count();
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Integer division rounds towards zero, which would put the second before 1970 on day 0.
    // Rounding down gives -1 / 86400 = -1, the last day of 1969.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

std::optional<PosixTimeZone> PosixTimeZone::parse(std::string_view text)
{
    Reader r{text};
    PosixTimeZone zone;
    std::int64_t west = 0;
    if (!r.name() || !r.time(24, west))
        return std::nullopt;
    // "CET-1" reads as -3600 west, hence 3600 east. Both offsets stay equal for a zone without
    // daylight-saving time.
    zone.m_standard = -west;
    zone.m_daylight = zone.m_standard;
    if (r.done())
        return zone;

    if (!r.name())
        return std::nullopt;
    // With no offset of its own, the daylight time is one hour ahead: 7200 for "CET-1CEST,". A
    // written offset replaces this and may be the smaller one, as in "IST-1GMT0".
    zone.m_daylight = zone.m_standard + hour;
    if (!r.peek(',')) {
        if (!r.time(24, west))
            return std::nullopt;
        zone.m_daylight = -west;
    }
    // A daylight-saving name without rules would mean a default rule of the system's own;
    // compiled tz files always spell them out.
    auto readRule = [&r](Rule& rule) {
        if (!r.take(','))
            return false;
        bool read = false;
        if (r.take('J')) {
            rule.kind = Rule::Kind::julianSkippingLeap;
            // Counts from 1, unlike the plain number below, which counts from 0; a 0 here is
            // rejected.
            read = r.number(365, rule.day) && rule.day >= 1;
        } else if (r.take('M')) {
            rule.kind = Rule::Kind::monthWeekDay;
            read = r.number(12, rule.month) && rule.month >= 1 && r.take('.') &&
                   r.number(5, rule.week) && rule.week >= 1 && r.take('.') &&
                   r.number(6, rule.weekday);
        } else {
            rule.kind = Rule::Kind::julian;
            read = r.number(365, rule.day);
        }
        // Without "/" the rule keeps its default time of 02:00.
        return read && (!r.take('/') || r.time(167, rule.time));
    };
    Rules rules;
    if (!readRule(rules.start) || !readRule(rules.end) || !r.done())
        return std::nullopt;
    zone.m_rules = rules;
    return zone;
}

std::optional<PosixTimeZone> PosixTimeZone::ofZone(std::string_view zone)
{
    // The name becomes part of a path, so one that could climb out of the zoneinfo directory with
    // ".." is refused. A file that cannot be opened reads as empty and fails the size check below.
    if (zone.empty() || zone.find("..") != std::string_view::npos)
        return std::nullopt;
    std::ifstream file("/usr/share/zoneinfo/" + std::string(zone), std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Version 2 files and later end in "\n<rule>\n".
    if (data.size() < 6 || data.compare(0, 4, "TZif") != 0 || data[4] < '2' || data.back() != '\n')
        return std::nullopt;
    // Starts before the final newline to find the one that opens the footer. In 100 bytes ending
    // with a 26-character rule it is at 72, and the rule is the 26 characters from 73. An empty
    // footer fails in `parse`.
    const std::size_t from = data.rfind('\n', data.size() - 2);
    if (from == std::string::npos)
        return std::nullopt;
    return parse(std::string_view(data).substr(from + 1, data.size() - from - 2));
}

// The day is counted from 1970-01-01 in the zone's own local calendar, not in UTC.
std::int64_t PosixTimeZone::localDay(const Rule& rule, std::int64_t year)
{
    const bool leap = date::year{int(year)}.is_leap();
    const std::int64_t first = daysFromCivil(year, 1, 1);
    switch (rule.kind) {
    case Rule::Kind::julianSkippingLeap:
        // J60 is 1 March in every year, so from there on a leap year adds the day that was
        // skipped.
        return first + rule.day - 1 + (leap && rule.day >= 60 ? 1 : 0);
    case Rule::Kind::julian:
        return first + rule.day;
    case Rule::Kind::monthWeekDay:
        break;
    }
    const auto month = unsigned(rule.month);
    const std::int64_t firstOfMonth = daysFromCivil(year, month, 1);
    const int firstWeekday =
        int(date::weekday{date::sys_days{date::days{firstOfMonth}}}.c_encoding());
    // First matching weekday, then whole weeks. For M3.5.0 in 2024, 1 March is a Friday (5): 1 +
    // (0 - 5 + 7) % 7 = 3, plus 28 gives 31 March.
    std::int64_t dayOfMonth = 1 + (rule.weekday - firstWeekday + 7) % 7 + (rule.week - 1) * 7;
    const date::year_month_day_last last{date::year{int(year)},
                                         date::month_day_last{date::month{month}}};
    // Only week 5 can pass the end of the month. M10.5.0 in 2024 first gives 34 and steps back to
    // 27 October.
    while (dayOfMonth > int(unsigned(last.day())))
        dayOfMonth -= 7;
    return firstOfMonth + dayOfMonth - 1;
}

PosixTimeZone::Period PosixTimeZone::at(std::int64_t unixSeconds) const
{
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    if (!m_rules)
        return {m_standard, min, max};

    // The transitions of the years around this one, in order: daylight-saving time starts at a
    // local standard time and ends at a local daylight time. A rule time of up to 167 hours can
    // move a transition into a neighbouring year, hence two years either side.
    struct Change {
        std::int64_t at;
        std::int64_t offset;
    };
    std::array<Change, 10> changes{};
    const std::int64_t year =
        int(date::year_month_day{date::sys_days{date::days{floorDiv(unixSeconds, day)}}}.year());
    std::size_t count = 0;
    for (std::int64_t y = year - 2; y <= year + 2; ++y) {
        // Each change is converted with the offset in force just before it. For
        // "CET-1CEST,M3.5.0,M10.5.0/3" that is 02:00 - 1 h and 03:00 - 2 h, so both fall at 01:00
        // UTC.
        const std::int64_t start =
            localDay(m_rules->start, y) * day + m_rules->start.time - m_standard;
        const std::int64_t end = localDay(m_rules->end, y) * day + m_rules->end.time - m_daylight;
        changes[count++] = {start, m_daylight};
        changes[count++] = {end, m_standard};
    }
    // Sorting is needed because the end can precede the start within a year, as in southern zones.
    // For changes at the same second the stable order keeps the one added later last, and its
    // offset wins.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });

    // Before the first change the other offset applied.
    Period period{changes.front().offset == m_standard ? m_daylight : m_standard, min,
                  changes.front().at};
    for (const Change& change : changes) {
        // Strictly greater, so an instant exactly on a change already belongs to the new period.
        if (change.at > unixSeconds) {
            period.end = change.at;
            return period;
        }
        period = {change.offset, change.at, max};
    }
    return period;
}

std::int64_t PosixTimeZone::resolve(std::int64_t localSeconds) const
{
    // Compared by size, not by name, since the daylight offset can be the smaller one. Subtracting
    // the larger offset gives the earlier instant.
    const std::int64_t larger = std::max(m_standard, m_daylight);
    const std::int64_t smaller = std::min(m_standard, m_daylight);
    // The earlier reading first, so that a repeated time gives the first of the two.
    const Period early = at(localSeconds - larger);
    // Holds only if the offset assumed is the one in force there. In Amsterdam, 02:30 on 27
    // October 2024 tries 00:30 UTC, finds 7200 and returns the first of the two. 02:30 on 31 March
    // fails both tries, 00:30 and 01:30 UTC, and gives 01:00 UTC, which is 03:00 local.
    if (early.offset == larger)
        return localSeconds - larger;
    const Period late = at(localSeconds - smaller);
    if (late.offset == smaller)
        return localSeconds - smaller;
    // Neither reading holds: the time falls in a gap, which ends where the early reading's
    // period does.
    return early.end;
}
