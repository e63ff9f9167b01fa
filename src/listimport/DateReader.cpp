#include "listimport/DateReader.h"

#include <climits>
#include <limits>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace ListImport {

namespace {

// A leap year, so that the day-month patterns accept 29 February.
constexpr int32_t dayMonthYear = 2000;

const icu::Locale& britishEnglish()
{
    static const icu::Locale locale("en_GB");
    return locale;
}

} // namespace

DateReader::DateReader()
{
    for (const std::u16string_view pattern : patterns) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text(pattern.data(), int32_t(pattern.size()));
        auto format = std::make_unique<icu::SimpleDateFormat>(text, britishEnglish(), status);
        if (U_FAILURE(status))
            continue; // without locale data this pattern can read nothing
        format->setLenient(false);
        format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
        const bool hasYear = pattern.size() > 5;
        m_patterns.push_back({std::move(format), hasYear, count(pattern)});
    }
    UErrorCode status = U_ZERO_ERROR;
    m_fields = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(),
                                                        britishEnglish(), status);
    // Proleptic Gregorian, as the calendar service that places the result: no Julian days.
    m_fields->setGregorianChange(-std::numeric_limits<double>::max(), status);
    m_fields->setLenient(false);
    if (U_FAILURE(status))
        m_patterns.clear();
}

DateReader::~DateReader() = default;

std::optional<DateReader::Reading> DateReader::read(QStringView text)
{
    if (text.size() > INT32_MAX)
        return std::nullopt;
    // A read-only alias of the caller's characters: no copy per cell.
    const icu::UnicodeString alias(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   int32_t(text.size()));
    const Separators separators = count(text);
    for (const Pattern& pattern : m_patterns) {
        if (!separators.fit(pattern.needs))
            continue;
        if (const auto wall = attempt(pattern, alias))
            return Reading{*wall, pattern.hasYear};
    }
    return std::nullopt;
}

DateReader::Separators DateReader::count(QStringView text)
{
    Separators found;
    for (const QChar c : text) {
        found.dashes += c == u'-';
        found.slashes += c == u'/';
        found.colons += c == u':';
    }
    return found;
}

bool DateReader::Separators::fit(const Separators& needed) const
{
    return dashes >= needed.dashes && slashes >= needed.slashes && colons >= needed.colons;
}

std::optional<Calendar::WallTime> DateReader::attempt(const Pattern& pattern,
                                                      const icu::UnicodeString& text)
{
    m_fields->clear();
    m_fields->set(UCAL_YEAR, dayMonthYear);
    icu::ParsePosition position(0);
    pattern.format->parse(text, *m_fields, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length())
        return std::nullopt;
    // The strict calendar refuses fields out of range (31 April, hour 24) when asked for them.
    UErrorCode status = U_ZERO_ERROR;
    Calendar::WallTime wall;
    wall.year = m_fields->get(UCAL_EXTENDED_YEAR, status);
    wall.month = m_fields->get(UCAL_MONTH, status) + 1;
    wall.day = m_fields->get(UCAL_DATE, status);
    wall.hour = m_fields->get(UCAL_HOUR_OF_DAY, status);
    wall.minute = m_fields->get(UCAL_MINUTE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return wall;
}

} // namespace ListImport
