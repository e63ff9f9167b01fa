#include "model/Calendar.h"

#include "model/PosixTimeZone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <date/date.h>
#include <date/tz.h>
#include <map>
#include <memory>
#include <mutex>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_time<Seconds>;
using LocalSeconds = date::local_time<Seconds>;

constexpr std::int64_t daySeconds = 86400;
// Seconds from 1970 to 2001, the instants' reference, as a whole number so that splitting an
// instant into whole seconds and a fraction is exact.
constexpr std::int64_t referenceUnix = 978307200;
// Beyond about ±28,000 years from 1970 the civil arithmetic below could overflow; the calendar
// answers nothing there, which callers treat as "no such instant".
constexpr double unixLimit = 9e11;
constexpr int yearLimit = 28000;

struct Split {
    std::int64_t unix;
    double fraction;
};

std::optional<Split> split(Instant instant)
{
    const double since = instant.sinceReference;
    if (!std::isfinite(since) || std::abs(since + double(referenceUnix)) > unixLimit)
        return std::nullopt;
    const double whole = std::floor(since);
    return Split{static_cast<std::int64_t>(whole) + referenceUnix, since - whole};
}

Instant fromUnix(std::int64_t unix, double fraction)
{
    // Period bounds can be the far ends of the 64-bit range.
    constexpr std::int64_t far = std::int64_t(1) << 62;
    return Instant{double(std::clamp(unix, -far, far) - referenceUnix) + fraction};
}

std::int64_t civilDays(int year, int month, int day)
{
    const date::year_month_day ymd{date::year{year}, date::month{unsigned(month)},
                                   date::day{unsigned(day)}};
    return date::sys_days{ymd}.time_since_epoch().count();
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

} // namespace

// A zone of the tz database, and the rule that continues it after its last listed transition.
// The date library stops at that transition (2037 in the files Debian ships), which would end
// daylight-saving time for good.
struct Calendar::Zone {
    const date::time_zone* zone = nullptr;
    std::optional<PosixTimeZone> footer;
    std::int64_t footerFrom = 0;

    // One per zone for the life of the process, so calendars copy as a pointer.
    static const Zone* of(const date::time_zone* zone)
    {
        static std::mutex mutex;
        static std::map<const date::time_zone*, std::unique_ptr<Zone>> zones;
        std::lock_guard lock(mutex);
        std::unique_ptr<Zone>& slot = zones[zone];
        if (!slot) {
            slot = std::make_unique<Zone>();
            slot->zone = zone;
            auto footer = PosixTimeZone::ofZone(zone->name());
            if (footer && footer->observesDaylightSaving()) {
                slot->footer = footer;
                const auto last = zone->get_info(date::sys_days{date::year{9999} / 1 / 1});
                slot->footerFrom = last.begin.time_since_epoch().count();
            }
        }
        return slot.get();
    }

    PosixTimeZone::Period period(std::int64_t unix) const
    {
        if (footer && unix >= footerFrom) {
            auto period = footer->at(unix);
            period.begin = std::max(period.begin, footerFrom);
            return period;
        }
        const date::sys_info info = zone->get_info(SysSeconds{Seconds{unix}});
        return {info.offset.count(), info.begin.time_since_epoch().count(),
                info.end.time_since_epoch().count()};
    }

    struct Resolved {
        std::int64_t unix;
        bool skipped;
    };

    // The instant of a local time: after a gap's end when the clock skips it, the first of
    // two when it repeats.
    Resolved resolve(std::int64_t local) const
    {
        // Well past the last listed transition, so that both readings of the time lie there.
        if (footer && local >= footerFrom + 2 * daySeconds) {
            const std::int64_t unix = footer->resolve(local);
            return {unix, footer->at(unix).offset + unix != local};
        }
        const date::local_info info = zone->get_info(LocalSeconds{Seconds{local}});
        if (info.result == date::local_info::nonexistent)
            return {info.second.begin.time_since_epoch().count(), true};
        return {local - info.first.offset.count(), false};
    }
};

namespace {

QStringList weekdaySymbols(const std::string& locale, icu::DateFormatSymbols::DtContextType context,
                           icu::DateFormatSymbols::DtWidthType width)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    QStringList result;
    if (U_FAILURE(status))
        return result;
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getWeekdays(count, context, width);
    // ICU's array is indexed by UCAL_SUNDAY (1) to UCAL_SATURDAY (7).
    for (int32_t i = 1; i < count && i <= 7; ++i)
        result.append(QString::fromUtf16(names[i].getBuffer(), names[i].length()));
    return result;
}

// The locale of dates and weekday names as POSIX picks it for LC_TIME: LC_ALL, else LC_TIME,
// else LANG (ICU's default follows LC_MESSAGES, the language of messages, not of dates).
std::string timeLocale()
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        // "de_DE.UTF-8@euro" names the locale "de_DE"; codeset and modifier mean nothing to ICU.
        const std::string posix(value);
        const std::string locale = posix.substr(0, posix.find_first_of(".@"));
        if (locale == "C" || locale == "POSIX")
            return "en_US_POSIX";
        return locale;
    }
    return icu::Locale::getDefault().getName();
}

} // namespace

Calendar::Calendar(const Zone* zone, std::string locale) : m_zone(zone), m_locale(std::move(locale))
{}

Calendar Calendar::current()
{
    return Calendar(Zone::of(userZone()), timeLocale());
}

std::optional<Calendar> Calendar::named(const std::string& zone, const std::string& locale)
{
    try {
        return Calendar(Zone::of(date::locate_zone(zone)), locale);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Calendar::WallTime> Calendar::wallTime(Instant instant) const
{
    const auto parts = split(instant);
    if (!parts)
        return std::nullopt;
    const std::int64_t local = parts->unix + m_zone->period(parts->unix).offset;
    const std::int64_t days = local / daySeconds - (local % daySeconds < 0 ? 1 : 0);
    const std::int64_t seconds = local - days * daySeconds;
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
    return WallTime{int(ymd.year()),     int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                    int(seconds / 3600), int(seconds / 60 % 60),     int(seconds % 60),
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
    const std::int64_t local = civilDays(wall.year, wall.month, wall.day) * daySeconds +
                               wall.hour * 3600 + wall.minute * 60 + wall.second;
    const Zone::Resolved resolved = m_zone->resolve(local);
    // A skipped time becomes exactly the first instant after the gap.
    return fromUnix(resolved.unix, resolved.skipped ? 0 : wall.fraction);
}

std::optional<Calendar::Span> Calendar::span(Instant instant) const
{
    const auto parts = split(instant);
    if (!parts)
        return std::nullopt;
    const PosixTimeZone::Period period = m_zone->period(parts->unix);
    return Span{fromUnix(period.begin, 0), fromUnix(period.end, 0), period.offset};
}

int Calendar::weekday(Instant instant) const
{
    const auto wall = wallTime(instant);
    if (!wall)
        return 0;
    const date::sys_days day{date::days{civilDays(wall->year, wall->month, wall->day)}};
    return int(date::weekday{day}.c_encoding()) + 1;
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
    const auto wall = wallTime(instant);
    if (!wall)
        return std::nullopt;
    return adding(unit, value, *wall);
}

std::optional<Instant> Calendar::adding(Unit unit, std::int64_t value, WallTime wall) const
{
    if (wall.month < 1 || wall.month > 12 || wall.day < 1 || wall.day > 31)
        return std::nullopt;
    // Bounds checked before any arithmetic, so that no count can overflow.
    constexpr std::int64_t yearSpan = 2 * yearLimit;
    const auto within = [value](std::int64_t limit) { return value >= -limit && value <= limit; };
    switch (unit) {
    case Unit::day: {
        if (!within(yearSpan * 366))
            return std::nullopt;
        const date::year_month_day moved{
            date::sys_days{date::days{civilDays(wall.year, wall.month, wall.day) + value}}};
        wall.year = int(moved.year());
        wall.month = int(unsigned(moved.month()));
        wall.day = int(unsigned(moved.day()));
        break;
    }
    case Unit::month: {
        if (!within(yearSpan * 12))
            return std::nullopt;
        const std::int64_t months = std::int64_t(wall.year) * 12 + (wall.month - 1) + value;
        wall.year = int(months >= 0 ? months / 12 : (months - 11) / 12);
        wall.month = int(months - std::int64_t(wall.year) * 12) + 1;
        break;
    }
    case Unit::year:
        if (!within(yearSpan))
            return std::nullopt;
        wall.year = int(wall.year + value);
        break;
    }
    if (std::abs(wall.year) > yearLimit)
        return std::nullopt;
    // Keep the day of month, clamped to the last day of a shorter month.
    const auto last = date::year_month_day_last{
        date::year{wall.year}, date::month_day_last{date::month{unsigned(wall.month)}}};
    wall.day = std::min(wall.day, int(unsigned(last.day())));
    return this->instant(wall);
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
    return std::string(m_zone->zone->name());
}
