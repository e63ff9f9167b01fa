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

// Reads the wall time that a list cell names, with the date patterns of a list in their order
// (locale en_GB, strict, the whole text consumed): the eight of the original list first, then the
// dotted, one-digit and ISO forms that common exporters write.
//
// Plain ASCII dates in their canonical widths (most cells of a real file) are read by hand: ICU
// would accept them with the same fields, at a few microseconds a cell. Everything else goes to
// ICU. The year is returned as written; how many digits it had is reported so that the caller
// can place two-digit years and refuse the others.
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
        // The digits the year was written with; 0 without a year.
        int yearDigits = 4;
        bool hasTime = false;
        bool operator==(const Reading&) const = default;
    };

    // In the order they are tried; those longer than five characters have a year.
    static constexpr std::array<std::u16string_view, 13> patterns{u"dd-MM-yyyy HH:mm",
                                                                  u"dd-MM-yyyy",
                                                                  u"dd/MM/yyyy HH:mm",
                                                                  u"dd/MM/yyyy",
                                                                  u"yyyy-MM-dd HH:mm",
                                                                  u"yyyy-MM-dd",
                                                                  u"dd-MM",
                                                                  u"dd/MM",
                                                                  u"dd.MM.yyyy",
                                                                  u"d/M/yyyy",
                                                                  u"d.M.yyyy",
                                                                  u"d-M-yyyy",
                                                                  u"yyyy-MM-dd'T'HH:mm"};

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
        int dots = 0;
        bool fit(const Separators& needed) const;
    };

    struct Pattern {
        std::unique_ptr<icu::SimpleDateFormat> format;
        bool hasYear;
        bool hasTime;
        bool yearFirst;
        Separators needs;
    };

    static Separators count(QStringView text);
    // The canonical ASCII forms; none where ICU must decide.
    static std::optional<Reading> readPlain(QStringView text);
    // The digit run that a reading of `text` takes as its year: the first for the year-first
    // patterns, the third for the others.
    struct YearRun {
        int digits = 0;
        int value = 0;
    };
    static YearRun yearRun(QStringView text, bool yearFirst);

    // `zeroYear`: the year is written "00", which ICU reads as the year 0.
    std::optional<Calendar::WallTime> attempt(const Pattern& pattern,
                                              const icu::UnicodeString& text, bool zeroYear);

    std::vector<Pattern> m_patterns;
    std::unique_ptr<icu::GregorianCalendar> m_fields;
};

} // namespace ListImport
