#pragma once

#include "listimport/Row.h"
#include "model/Calendar.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Turns the text of a delimited list file (a spreadsheet or address-book export) into rows of
// people. Forgiving by design: the delimiter is guessed, quoted cells are understood, columns are
// found by words their header cells contain, and dates are tried against a fixed list of patterns.
// Any text at all is safe input: nothing here crashes, hangs or reads outside it.
//
// A character is what the user sees as one (a grapheme cluster): a comma carrying a combining
// accent belongs to the text of its cell and does not split it.
namespace ListImport {

struct Result {
    QList<Row> rows; // in file order
    // Data lines with neither a name nor an address.
    qsizetype skipped = 0;
    // Why the file cannot be used at all; such a result has no rows and nothing skipped.
    std::optional<QString> problem;

    bool operator==(const Result&) const = default;
};

// The lines of the text, each a list of cells, split as a Table does.
QList<QStringList> split(const QString& text);

// The index of the first header cell that, lowercased and trimmed, contains one of the words.
std::optional<qsizetype> col(const QStringList& words, const QStringList& header);

// The rows under the header line, with dates read in `calendar`; day-month dates fall in the
// year of `now` there.
Result parse(const QString& text, const Calendar& calendar, Instant now);

// Why a file gives no list, in the user's language.
QString emptyFile();
QString noNameOrAddress();
// The same in the user's calendar at the current time.
Result parse(const QString& text);

// The column words of each role, in the order they are tried.
const QStringList& nameWords();
// Words of a mobile number's column, tried before the other address words.
const QStringList& mobileWords();
const QStringList& addressWords();
const QStringList& messageWords();
const QStringList& dateWords();

// The date a list cell names, as written: its wall time (midnight unless a time is given), and
// whether it gave a year. A year written with two digits lies in the 100 years that end
// 20 years after `currentYear`; one of fewer than four digits that is not two digits is not read.
struct CellDate {
    Calendar::WallTime wall;
    bool hasYear = true;
    bool operator==(const CellDate&) const = default;
};
// A day and month written without a year as vCard and address books do ("--07-14", "--0714")
// read as such. With `monthFirst`, the first two numbers of a date that does not start with its
// year are month and day ("12/25/1990").
std::optional<CellDate> cellDate(QStringView text, int currentYear, bool monthFirst = false);

// Whether a date cell says there is no date: only zeros and separators, as an address book
// writes for a person without a birthday ("0/0/00").
bool isNoDate(QStringView text);

// The instant a list cell names in `calendar`: one of "dd-MM-yyyy HH:mm", "dd-MM-yyyy",
// "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "dd-MM", "dd/MM", then
// "dd.MM.yyyy", "d/M/yyyy", "d.M.yyyy", "d-M-yyyy" and "yyyy-MM-ddTHH:mm", tried in that order,
// the first that reads the whole text winning; midnight unless a time is given. Years as
// `cellDate` reads them. Day-month dates take the year of `now`; 29 February in a year without it
// becomes the 28th, as a yearly date does.
std::optional<Instant> date(const QString& text, const Calendar& calendar, Instant now);
// The same in the user's calendar at the current time.
std::optional<Instant> date(const QString& text);

} // namespace ListImport
