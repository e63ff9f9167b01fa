#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A zone given by a POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3". A compiled tz file
// lists its transitions only up to 2037 and carries such a rule as its footer for every year
// after the last one; the calendar uses it there, so that daylight-saving time goes on.
//
// Offsets are seconds east of UTC (the text gives them west of it); times are Unix seconds.
class PosixTimeZone {
public:
    // A stretch of time with one offset: [begin, end).
    struct Period {
        std::int64_t offset = 0;
        std::int64_t begin = 0;
        std::int64_t end = 0;
        bool operator==(const Period&) const = default;
    };

    // None for text that is not a rule this class understands.
    static std::optional<PosixTimeZone> parse(std::string_view text);
    // The rule of a zone of the operating system's tz database ("Europe/Amsterdam"): the footer
    // of its compiled file. None when the file has none.
    static std::optional<PosixTimeZone> ofZone(std::string_view zone);

    bool observesDaylightSaving() const { return m_rules.has_value(); }
    Period at(std::int64_t unixSeconds) const;
    // The instant of a local time, counted in seconds since 1970-01-01 00:00 local: a skipped
    // time gives the first instant after the gap, a repeated one the first of the two.
    std::int64_t resolve(std::int64_t localSeconds) const;

private:
    // When daylight-saving time starts or ends: Jn (1 to 365, never 29 February), n (0 to 365)
    // or Mm.w.d (weekday d of week w, 5 meaning the last, of month m), at a local time.
    struct Rule {
        enum class Kind { julianSkippingLeap, julian, monthWeekDay } kind = Kind::monthWeekDay;
        int day = 0;
        int month = 0;
        int week = 0;
        int weekday = 0;
        std::int64_t time = 2 * 3600;
    };
    struct Rules {
        Rule start;
        Rule end;
    };

    static std::int64_t localDay(const Rule& rule, std::int64_t year);

    std::int64_t m_standard = 0;
    std::int64_t m_daylight = 0;
    std::optional<Rules> m_rules;
};
