/*
 * Prepares an ICU formatter once, then feeds it wall times as milliseconds since 1970. The
 * constructor stores the formatter only if its ICU steps succeeded. format asks the calendar for
 * the wall time first and returns an empty string when either is missing.
 */
#include "model/DateFormat.h"

#include "model/Calendar.h"

#include <cmath>
#include <date/date.h>
#include <limits>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

DateFormat::DateFormat(const QString& pattern, const std::string& locale) : m_locale(locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(locale.c_str());
    auto format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString(pattern.utf16(), int32_t(pattern.size())), where, status);
    auto gregorian =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), where, status);
    // No switch to the Julian calendar in 1582: Gregorian dates all the way back.
    gregorian->setGregorianChange(-std::numeric_limits<double>::max(), status);
    // One status runs through the calls above, so a failure in any of them leaves m_format null.
    if (U_FAILURE(status))
        return;
    format->adoptCalendar(gregorian.release());
    m_format = std::move(format);
}

// Defaulted here because unique_ptr needs the complete SimpleDateFormat to destroy it, and the
// header only declares it.
DateFormat::~DateFormat() = default;
DateFormat::DateFormat(DateFormat&&) noexcept = default;
DateFormat& DateFormat::operator=(DateFormat&&) noexcept = default;

QString DateFormat::format(Instant instant, const Calendar& calendar) const
{
    const auto wall = calendar.wallTime(instant);
    if (!m_format || !wall)
        return {};
    const date::year_month_day ymd{date::year{wall->year}, date::month{unsigned(wall->month)},
                                   date::day{unsigned(wall->day)}};
    // 2 January 1970 at 01:00 gives 1 * 86400 + 3600 = 90000 seconds, passed on as 90000000
    // milliseconds. The fraction is cut, not rounded: .9996 becomes .999 and stays within its
    // second.
    const double days = double(date::sys_days{ymd}.time_since_epoch().count());
    const double seconds = days * 86400.0 + wall->hour * 3600.0 + wall->minute * 60.0 +
                           wall->second + std::floor(wall->fraction * 1000.0) / 1000.0;
    icu::UnicodeString text;
    m_format->format(seconds * 1000.0, text);
    return QString::fromUtf16(text.getBuffer(), text.length());
}
