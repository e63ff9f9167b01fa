#include "model/Calendar.h"

#include <date/date.h>
#include <date/tz.h>

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_time<Seconds>;
using LocalSeconds = date::local_time<Seconds>;

// Beyond about ±28,000 years from 1970 the civil arithmetic below could overflow; the calendar
// answers nothing there, which callers treat as "no such instant".
constexpr double unixLimit = 9e11;
constexpr int yearLimit = 28000;

struct Split {
    SysSeconds whole;
    double fraction;
};

std::optional<Split> split(Instant instant)
{
    const double unix = instant.unixSeconds();
    if (!std::isfinite(unix) || std::abs(unix) > unixLimit)
        return std::nullopt;
    const double whole = std::floor(unix);
    return Split{SysSeconds{Seconds{static_cast<std::int64_t>(whole)}}, unix - whole};
}

Instant fromSys(SysSeconds time, double fraction)
{
    return Instant::fromUnix(double(time.time_since_epoch().count()) + fraction);
}

const date::time_zone* zoneFromEnvironment()
{
    const char* tz = std::getenv("TZ");
    if (tz == nullptr || *tz == '\0')
        return nullptr;
    std::string name(tz);
    if (name.front() == ':')
        name.erase(0, 1);
    const std::string zoneinfo = "/usr/share/zoneinfo/";
    if (name.rfind(zoneinfo, 0) == 0)
        name.erase(0, zoneinfo.size());
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const date::time_zone* userZone()
{
    if (const date::time_zone* zone = zoneFromEnvironment())
        return zone;
    try {
        return date::current_zone();
    } catch (const std::exception&) {
        return date::locate_zone("Etc/UTC");
    }
}

QStringList weekdaySymbols(const std::string& locale, icu::DateFormatSymbols::DtContextType context,
                           icu::DateFormatSymbols::DtWidthType width)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    QStringList result;
    if (U_FAILURE(status))
        return result;
    int32_t count = 0;
    const icu::UnicodeString* names =
        symbols.getWeekdays(count, context, width);
    // ICU's array is indexed by UCAL_SUNDAY (1) to UCAL_SATURDAY (7).
    for (int32_t i = 1; i < count && i <= 7; ++i)
        result.append(QString::fromUtf16(names[i].getBuffer(), names[i].length()));
    return result;
}

} // namespace

Calendar::Calendar(const date::time_zone* zone, std::string locale)
    : m_zone(zone), m_locale(std::move(locale))
{
}

Calendar Calendar::current()
{
    return Calendar(userZone(), icu::Locale::getDefault().getName());
}

std::optional<Calendar> Calendar::named(const std::string& zone, const std::string& locale)
{
    try {
        return Calendar(date::locate_zone(zone), locale);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Calendar::WallTime> Calendar::wallTime(Instant instant) const
{
    const auto parts = split(instant);
    if (!parts)
        return std::nullopt;
    const LocalSeconds local = m_zone->to_local(parts->whole);
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<Seconds> time{local - day};
    return WallTime{int(ymd.year()),
                    int(unsigned(ymd.month())),
                    int(unsigned(ymd.day())),
                    int(time.hours().count()),
                    int(time.minutes().count()),
                    int(time.seconds().count()),
                    parts->fraction};
}

std::optional<Instant> Calendar::instant(const WallTime& wall) const
{
    if (std::abs(wall.year) > yearLimit)
        return std::nullopt;
    const date::year_month_day ymd{date::year{wall.year}, date::month{unsigned(wall.month)},
                                   date::day{unsigned(wall.day)}};
    if (!ymd.ok())
        return std::nullopt;
    const LocalSeconds local = date::local_days{ymd} + std::chrono::hours{wall.hour} +
                               std::chrono::minutes{wall.minute} + Seconds{wall.second};
    const date::local_info info = m_zone->get_info(local);
    switch (info.result) {
    case date::local_info::nonexistent:
        // Skipped by a daylight-saving change: the first instant after the gap.
        return fromSys(info.second.begin, 0);
    case date::local_info::ambiguous: // the first of the two
    case date::local_info::unique:
        break;
    }
    return fromSys(SysSeconds{local.time_since_epoch() - info.first.offset}, wall.fraction);
}

int Calendar::weekday(Instant instant) const
{
    const auto wall = wallTime(instant);
    if (!wall)
        return 0;
    const date::year_month_day ymd{date::year{wall->year}, date::month{unsigned(wall->month)},
                                   date::day{unsigned(wall->day)}};
    return int(date::weekday{date::sys_days{ymd}}.c_encoding()) + 1;
}

Calendar::TimeOfDay Calendar::timeOfDay(Instant instant) const
{
    const auto wall = wallTime(instant);
    if (!wall)
        return {};
    return {wall->hour, wall->minute, wall->second};
}

std::optional<Instant> Calendar::startOfDay(Instant instant) const
{
    return settingTime({}, instant);
}

std::optional<Instant> Calendar::settingTime(TimeOfDay time, Instant day) const
{
    auto wall = wallTime(day);
    if (!wall)
        return std::nullopt;
    wall->hour = time.hour;
    wall->minute = time.minute;
    wall->second = time.second;
    wall->fraction = 0;
    return this->instant(*wall);
}

std::optional<Instant> Calendar::adding(Unit unit, std::int64_t value, Instant instant) const
{
    auto wall = wallTime(instant);
    if (!wall)
        return std::nullopt;
    constexpr std::int64_t yearSpan = 2 * yearLimit;
    switch (unit) {
    case Unit::day: {
        if (std::abs(value) > yearSpan * 366)
            return std::nullopt;
        const date::year_month_day ymd{date::year{wall->year}, date::month{unsigned(wall->month)},
                                       date::day{unsigned(wall->day)}};
        const date::year_month_day moved{date::sys_days{ymd} + date::days{value}};
        wall->year = int(moved.year());
        wall->month = int(unsigned(moved.month()));
        wall->day = int(unsigned(moved.day()));
        break;
    }
    case Unit::month: {
        if (std::abs(value) > yearSpan * 12)
            return std::nullopt;
        const std::int64_t months = std::int64_t(wall->year) * 12 + (wall->month - 1) + value;
        wall->year = int(months >= 0 ? months / 12 : (months - 11) / 12);
        wall->month = int(months - std::int64_t(wall->year) * 12) + 1;
        break;
    }
    case Unit::year:
        if (std::abs(value) > yearSpan)
            return std::nullopt;
        wall->year = int(wall->year + value);
        break;
    }
    if (std::abs(wall->year) > yearLimit)
        return std::nullopt;
    // Keep the day of month, clamped to the last day of a shorter month.
    const auto last = date::year_month_day_last{date::year{wall->year},
                                                date::month_day_last{date::month{unsigned(wall->month)}}};
    wall->day = std::min(wall->day, int(unsigned(last.day())));
    return this->instant(*wall);
}

QStringList Calendar::shortWeekdaySymbols() const
{
    return weekdaySymbols(m_locale, icu::DateFormatSymbols::FORMAT,
                          icu::DateFormatSymbols::ABBREVIATED);
}

QStringList Calendar::veryShortWeekdaySymbols() const
{
    return weekdaySymbols(m_locale, icu::DateFormatSymbols::STANDALONE,
                          icu::DateFormatSymbols::NARROW);
}

std::string Calendar::zoneName() const
{
    return std::string(m_zone->name());
}
