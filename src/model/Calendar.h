#pragma once

#include "model/Instant.h"

#include <cstdint>
#include <optional>
#include <QStringList>
#include <string>

// The user's calendar: civil dates of the proleptic Gregorian calendar in one time zone (the
// operating system's tz database, never ICU's older copy), plus the locale whose names and
// formats the user reads.
//
// Adding days, months or years keeps the wall time and clamps the day of month: 31 January plus
// one month is 28 or 29 February. A wall time that a daylight-saving change skips resolves to the
// first instant after the gap (02:30 on the spring-forward day is 03:00); a wall time that occurs
// twice resolves to the first of the two.
class Calendar {
public:
    enum class Unit { day, month, year };

    struct TimeOfDay {
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool operator==(const TimeOfDay&) const = default;
    };

    // A local civil date and time.
    struct WallTime {
        int year = 2001;
        int month = 1; // 1 to 12
        int day = 1;   // 1 to 31
        int hour = 0;
        int minute = 0;
        int second = 0;
        double fraction = 0; // of a second, 0 <= fraction < 1
        bool operator==(const WallTime&) const = default;
    };

    // The user's zone (TZ when set, else the system's) and locale, looked up afresh each call.
    static Calendar current();
    // A calendar for a named zone ("Europe/Amsterdam") and ICU locale ("en_GB"); none when the
    // zone is unknown.
    static std::optional<Calendar> named(const std::string& zone, const std::string& locale);

    // 1 = Sunday to 7 = Saturday; 0 for an instant the calendar cannot place.
    int weekday(Instant instant) const;
    // Zero for an instant the calendar cannot place.
    TimeOfDay timeOfDay(Instant instant) const;
    std::optional<Instant> startOfDay(Instant instant) const;
    // That time of day on the day that contains `day`.
    std::optional<Instant> settingTime(TimeOfDay time, Instant day) const;
    std::optional<Instant> adding(Unit unit, std::int64_t value, Instant instant) const;
    // The same from the wall time of an instant, for callers that add many times to one.
    std::optional<Instant> adding(Unit unit, std::int64_t value, WallTime wall) const;

    std::optional<WallTime> wallTime(Instant instant) const;
    std::optional<Instant> instant(const WallTime& wall) const;

    // The stretch of time around an instant over which the zone keeps one offset from UTC, so
    // that wall times inside it are plain arithmetic: [begin, end), offset in seconds east.
    struct Span {
        Instant begin;
        Instant end;
        std::int64_t offset = 0;
    };
    std::optional<Span> span(Instant instant) const;

    // Sunday first, from the locale.
    QStringList shortWeekdaySymbols() const;
    QStringList veryShortWeekdaySymbols() const;

    std::string zoneName() const;
    // Calendars of the same zone answer every question about instants alike, whatever their
    // locales.
    bool sameZone(const Calendar& other) const { return m_zone == other.m_zone; }
    const std::string& localeName() const { return m_locale; }

private:
    struct Zone;

    Calendar(const Zone* zone, std::string locale);

    const Zone* m_zone;
    std::string m_locale;
};
