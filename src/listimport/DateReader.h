#pragma once

#include "model/Calendar.h"

#include <array>
#include <memory>
#include <optional>
#include <QStringView>
#include <string_view>
#include <unicode/utypes.h>
#include <vector>

U_NAMESPACE_BEGIN
class GregorianCalendar;
class SimpleDateFormat;
class UnicodeString;
U_NAMESPACE_END

namespace ListImport {

// Reads the wall time that a list cell names, with the eight date patterns of a list in their
// order (locale en_GB, strict, the whole text consumed).
//
// An ICU formatter costs about 14 µs to build and a cell may try all eight, so a reader keeps its
// formatters; every attempt parses into a freshly cleared calendar, so the results are those of
// fresh formatters. A pattern whose separators the text lacks is not tried: strict parsing
// matches each of them only with itself, so that attempt could only fail. Fields are read in GMT:
// placing the wall time in the user's zone is the calendar service's work, never that of ICU's own,
// older zone data.
//
// One reader serves one thread at a time.
class DateReader {
public:
    struct Reading {
        Calendar::WallTime wall;
        // False for the day-month patterns, whose year the caller supplies.
        bool hasYear = true;
    };

    // In the order they are tried; those longer than five characters have a year.
    static constexpr std::array<std::u16string_view, 8> patterns{u"dd-MM-yyyy HH:mm",
                                                                 u"dd-MM-yyyy",
                                                                 u"dd/MM/yyyy HH:mm",
                                                                 u"dd/MM/yyyy",
                                                                 u"yyyy-MM-dd HH:mm",
                                                                 u"yyyy-MM-dd",
                                                                 u"dd-MM",
                                                                 u"dd/MM"};

    DateReader();
    ~DateReader();
    DateReader(const DateReader&) = delete;
    DateReader& operator=(const DateReader&) = delete;

    std::optional<Reading> read(QStringView text);

private:
    // How many of each separator a text must hold for a pattern to read it.
    struct Separators {
        int dashes = 0;
        int slashes = 0;
        int colons = 0;
        bool fit(const Separators& needed) const;
    };

    struct Pattern {
        std::unique_ptr<icu::SimpleDateFormat> format;
        bool hasYear;
        Separators needs;
    };

    static Separators count(QStringView text);

    std::optional<Calendar::WallTime> attempt(const Pattern& pattern,
                                              const icu::UnicodeString& text);

    std::vector<Pattern> m_patterns;
    std::unique_ptr<icu::GregorianCalendar> m_fields;
};

} // namespace ListImport
