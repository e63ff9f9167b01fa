#pragma once

#include "model/Instant.h"

#include <memory>
#include <QString>
#include <string>
#include <unicode/uversion.h>

class Calendar;

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

// An ICU date pattern ("dd-MM-yyyy", "EEEE") in one locale, applied to the wall time that a
// Calendar computes from the operating system's tz database. ICU's own zone data is older and
// wrong for several zones, so it is never asked: the formatter works in GMT and is handed the
// wall time as if it were a UTC time. Dates are of the proleptic Gregorian calendar.
//
// Building one costs some microseconds; formatting is cheap. One instance must not be used by
// two threads at once.
class DateFormat {
public:
    DateFormat(const QString& pattern, const std::string& locale);
    ~DateFormat();
    DateFormat(DateFormat&&) noexcept;
    DateFormat& operator=(DateFormat&&) noexcept;

    // Empty for an instant the calendar cannot place or a pattern ICU refuses.
    QString format(Instant instant, const Calendar& calendar) const;

    const std::string& locale() const { return m_locale; }

private:
    std::string m_locale;
    std::unique_ptr<icu::SimpleDateFormat> m_format;
};
