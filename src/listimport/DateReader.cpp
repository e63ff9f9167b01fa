#include "listimport/DateReader.h"

#include <array>
#include <climits>
#include <limits>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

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
        const bool hasTime = pattern.find(u':') != std::u16string_view::npos;
        const bool yearFirst = pattern.starts_with(u"yyyy");
        m_patterns.push_back({std::move(format), hasYear, hasTime, yearFirst, count(pattern)});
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
    if (const auto plain = readPlain(text))
        return plain;
    // A read-only alias of the caller's characters: no copy per cell.
    const icu::UnicodeString alias(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   int32_t(text.size()));
    const Separators separators = count(text);
    for (const Pattern& pattern : m_patterns) {
        if (!separators.fit(pattern.needs))
            continue;
        const YearRun year = pattern.hasYear ? yearRun(text, pattern.yearFirst) : YearRun{};
        const bool zeroYear = year.digits == 2 && year.value == 0;
        if (const auto wall = attempt(pattern, alias, zeroYear))
            return Reading{*wall, pattern.hasYear, year.digits, pattern.hasTime};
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
        found.dots += c == u'.';
    }
    return found;
}

bool DateReader::Separators::fit(const Separators& needed) const
{
    return dashes >= needed.dashes && slashes >= needed.slashes && colons >= needed.colons &&
           dots >= needed.dots;
}

namespace {

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int month, int year)
{
    constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[size_t(month - 1)];
}

// A text cut into runs of ASCII digits and the single characters between them.
struct Tokens {
    std::array<int, 5> value{};
    std::array<int, 5> width{};
    std::array<char16_t, 4> separator{};
    int runs = 0;
};

std::optional<Tokens> tokens(QStringView text)
{
    Tokens t;
    bool inRun = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= u'0' && c <= u'9') {
            if (!inRun) {
                if (t.runs == 5)
                    return std::nullopt;
                inRun = true;
                ++t.runs;
            }
            const int at = t.runs - 1;
            if (++t.width[size_t(at)] > 4)
                return std::nullopt;
            t.value[size_t(at)] = t.value[size_t(at)] * 10 + (c - u'0');
            continue;
        }
        // One separator between two runs, nothing before the first or after the last.
        if (!inRun || t.runs == 5)
            return std::nullopt;
        t.separator[size_t(t.runs - 1)] = c;
        inRun = false;
    }
    if (!inRun)
        return std::nullopt;
    return t;
}

} // namespace

std::optional<DateReader::Reading> DateReader::readPlain(QStringView text)
{
    const auto t = tokens(text);
    if (!t)
        return std::nullopt;
    const auto& v = t->value;
    const auto& w = t->width;
    const auto& s = t->separator;
    Reading reading;
    auto& wall = reading.wall;
    if (t->runs == 2) {
        // dd-MM, dd/MM
        if (w[0] != 2 || w[1] != 2 || (s[0] != u'-' && s[0] != u'/'))
            return std::nullopt;
        wall = {dayMonthYear, v[1], v[0], 0, 0, 0, 0};
        reading.hasYear = false;
        reading.yearDigits = 0;
    } else if (t->runs == 3 || t->runs == 5) {
        const bool yearFirst = w[0] == 4 && s[0] == u'-' && s[1] == u'-' && w[1] == 2 && w[2] == 2;
        const bool sameSeparators = s[0] == s[1] && (s[0] == u'-' || s[0] == u'/' || s[0] == u'.');
        if (yearFirst) {
            wall = {v[0], v[1], v[2], 0, 0, 0, 0};
        } else if (sameSeparators && (w[2] == 4 || w[2] == 2)) {
            // Two-digit days and months in every pattern; one-digit ones only without a time.
            const bool wide = w[0] == 2 && w[1] == 2;
            if (!wide && (t->runs == 5 || w[0] > 2 || w[1] > 2))
                return std::nullopt;
            wall = {v[2], v[1], v[0], 0, 0, 0, 0};
            reading.yearDigits = w[2];
        } else {
            return std::nullopt;
        }
        if (t->runs == 5) {
            const bool timeSeparator =
                yearFirst ? (s[2] == u' ' || s[2] == u'T') : (s[2] == u' ' && s[0] != u'.');
            if (!timeSeparator || s[3] != u':' || w[3] != 2 || w[4] != 2)
                return std::nullopt;
            wall.hour = v[3];
            wall.minute = v[4];
            reading.hasTime = true;
        }
        // Year 0 only as the two digits "00"; ICU refuses a written year 0.
        if (wall.year == 0 && reading.yearDigits != 2)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (wall.month < 1 || wall.month > 12 || wall.day < 1 ||
        wall.day > daysIn(wall.month, wall.year) || wall.hour > 23 || wall.minute > 59)
        return std::nullopt;
    return reading;
}

DateReader::YearRun DateReader::yearRun(QStringView text, bool yearFirst)
{
    const int wanted = yearFirst ? 0 : 2;
    int run = -1;
    YearRun year;
    bool inRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const bool digit = u_isdigit(UChar32(c));
        if (digit && !inRun)
            ++run;
        inRun = digit;
        // Five digits already make a year the reader refuses; the value stays small.
        if (digit && run == wanted && ++year.digits <= 5)
            year.value = year.value * 10 + u_charDigitValue(UChar32(c));
        if (run > wanted && !digit)
            break;
    }
    return year;
}

std::optional<Calendar::WallTime> DateReader::attempt(const Pattern& pattern,
                                                      const icu::UnicodeString& text, bool zeroYear)
{
    m_fields->clear();
    m_fields->set(UCAL_YEAR, dayMonthYear);
    icu::ParsePosition position(0);
    pattern.format->parse(text, *m_fields, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length())
        return std::nullopt;
    // "00" parses as the year 0, which the strict calendar refuses (its era years start at 1) when
    // any field is asked for. The caller places a two-digit year anyway; the fields are checked in
    // 2000, which has a 29 February as the year 0 has.
    if (zeroYear)
        m_fields->set(UCAL_YEAR, dayMonthYear);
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
    if (zeroYear)
        wall.year = 0;
    return wall;
}

} // namespace ListImport
