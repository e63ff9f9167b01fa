#pragma once

#include "listimport/Table.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace ListImport {

// Which cell of a line fills each part of a message; none where the user chose "None".
struct Columns {
    std::optional<qsizetype> name;
    // Set when the name is "Given + Family name": `name` then holds the given name.
    std::optional<qsizetype> family;
    std::optional<qsizetype> address;
    std::optional<qsizetype> message;
    std::optional<qsizetype> date;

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

// Whether most sampled non-empty cells of the column are e-mail addresses.
bool holdsEmail(const Table& table, std::optional<qsizetype> column);

} // namespace ListImport
