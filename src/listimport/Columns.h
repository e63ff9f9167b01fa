#pragma once

#include "listimport/Table.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace ListImport {

// Which cell of a line fills each part of a message; none where the user chose "None".
struct Columns {
    std::optional<qsizetype> name;
    // Set when the name is "Given + Family name": `name` then holds the given name.
    std::optional<qsizetype> family;
    std::optional<qsizetype> address;
    // The address is each row's mobile number from the phone slots; `address` is then unused.
    bool mobile = false;
    std::optional<qsizetype> message;
    std::optional<qsizetype> date;
    // A date split over columns (Birth Year, Birth Month, Birth Day), in that order; set instead
    // of `date`.
    std::optional<std::array<qsizetype, 3>> splitDate;

    bool operator==(const Columns&) const = default;
};

// The header cells a user chooses columns from: the first line's first 1,000 cells, each cut to
// 200 characters. A list wider than that, or a header cell longer, is no list of people, and a
// copy of it would cost as much as the file.
QStringList header(const Table& table);

// The columns a list's header and cells suggest. Each role first takes the header cell its words
// find, left to right; a column whose header ends in "type" or "label" (an address book's
// "E-mail 1 - Type"), or whose cells plainly do not hold that role (no number or e-mail address
// under "Phonetic First Name", no date under "Date added"), gives way to the next column of the
// same words that does, looking right first. A given-name column beside a family-name column
// becomes "Given + Family name". Without a date word, a header that speaks of birthdays
// ("Verjaardag") is the date column.
Columns initialColumns(const Table& table);

// The given-name and family-name columns, where the header has both.
std::optional<std::pair<qsizetype, qsizetype>> givenAndFamily(const QStringList& header);

// Whether a date column's header speaks of birthdays, in the languages exporters write.
bool isBirthdayHeader(QStringView header);

// One of an address book's numbers: the column saying its kind ("Phone 2 - Type": Mobile, Home,
// Work) and the column holding it ("Phone 2 - Value").
struct PhoneSlot {
    qsizetype type = 0;
    qsizetype value = 0;
    bool operator==(const PhoneSlot&) const = default;
};
// The phone slots of a header, left to right.
std::vector<PhoneSlot> phoneSlots(const QStringList& header);
// A line's mobile number: the value of the first slot whose kind says mobile or cell, in the
// languages address books write; else the first number it has. The first of several numbers in
// one cell ("a ::: b").
QStringView mobileOf(const Table& table, qsizetype line, const std::vector<PhoneSlot>& phones);
// The first of the values an address book put in one cell, separated by " ::: ".
QStringView firstValue(QStringView cell);

// The year, month and day columns of a date split over three, where the header has all three.
std::optional<std::array<qsizetype, 3>> splitDate(const QStringList& header);
// The date a line's split columns name, as a list writes it: yyyy-MM-dd, --MM-dd without a year;
// empty without a day and month, the cells as written where they are no numbers.
QString joinedDate(const Table& table, qsizetype line, const std::array<qsizetype, 3>& columns);

// Whether the dates of a column are month first: a first number above 12 says day first, a second
// one says month first; where the cells cannot tell, the order of the locale's short date.
bool monthFirst(const Table& table, std::optional<qsizetype> column, const std::string& locale);

// Whether most sampled non-empty cells of the column are e-mail addresses.
bool holdsEmail(const Table& table, std::optional<qsizetype> column);

} // namespace ListImport
