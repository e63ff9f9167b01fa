#include "listimport/Columns.h"

#include "listimport/AddressKind.h"
#include "listimport/Characters.h"
#include "listimport/ListImport.h"

#include <functional>

namespace ListImport {

namespace {

// Data lines looked at to judge what a column holds: enough for any real list, bounded for a
// huge one.
constexpr qsizetype sampleLines = 1000;
constexpr qsizetype headerCells = 1000;
constexpr qsizetype headerLength = 200;
// A year that makes every two-digit year readable; only whether a cell reads matters here.
constexpr int anyYear = 2000;

using CellTest = std::function<bool(QStringView)>;

QString lowered(QStringView header)
{
    return Characters::trimmed(header).toString().toLower();
}

bool isTypeOrLabel(QStringView header)
{
    const QString cell = lowered(header);
    return cell.endsWith(u"type") || cell.endsWith(u"label");
}

bool hasWord(QStringView header, const QStringList& words)
{
    const QString cell = lowered(header);
    for (const QString& word : words) {
        if (Characters::containsWord(cell, word))
            return true;
    }
    return false;
}

bool anyCell(const Table& table, qsizetype column, const CellTest& test)
{
    const qsizetype end = std::min(table.lineCount(), sampleLines + 1);
    for (qsizetype line = 1; line < end; ++line) {
        const QStringView cell = Characters::trimmed(table.cell(line, column));
        if (!cell.isEmpty() && test(cell))
            return true;
    }
    return false;
}

bool fits(const Table& table, const QStringList& header, qsizetype column, const CellTest& test)
{
    return !isTypeOrLabel(header[column]) && anyCell(table, column, test);
}

// The column first named for the words, or the first column of the same words that fits, looking
// right of it first.
std::optional<qsizetype> chosen(const Table& table, const QStringList& header,
                                const QStringList& words, const CellTest& test)
{
    const auto first = col(words, header);
    if (!first || fits(table, header, *first, test))
        return first;
    const qsizetype count = header.size();
    for (qsizetype step = 1; step < count; ++step) {
        const qsizetype column = (*first + step) % count;
        if (hasWord(header[column], words) && fits(table, header, column, test))
            return column;
    }
    return first;
}

bool isAddress(QStringView cell)
{
    return AddressKind::isPhone(cell) || AddressKind::isEmail(cell);
}

bool isDate(QStringView cell)
{
    return cellDate(cell, anyYear).has_value();
}

bool anything(QStringView)
{
    return true;
}

std::optional<qsizetype> find(const QStringList& header, const QStringList& words,
                              const QStringList& unless)
{
    for (qsizetype column = 0; column < header.size(); ++column) {
        if (hasWord(header[column], words) && !hasWord(header[column], unless))
            return column;
    }
    return std::nullopt;
}

const QStringList& birthdayWords()
{
    static const QStringList words{QStringLiteral("birth"), QStringLiteral("geburtstag"),
                                   QStringLiteral("anniversaire"), QStringLiteral("cumpleaños"),
                                   QStringLiteral("verjaardag")};
    return words;
}

} // namespace

std::optional<std::pair<qsizetype, qsizetype>> givenAndFamily(const QStringList& header)
{
    const QStringList other{QStringLiteral("phonetic"), QStringLiteral("yomi")};
    const auto given = find(header, {QStringLiteral("given"), QStringLiteral("first name")}, other);
    const auto family = find(
        header, {QStringLiteral("family"), QStringLiteral("last name"), QStringLiteral("surname")},
        other);
    if (!given || !family || *given == *family)
        return std::nullopt;
    return std::pair{*given, *family};
}

QStringList header(const Table& table)
{
    return table.lineCells(0, headerCells, headerLength);
}

Columns initialColumns(const Table& table)
{
    if (table.lineCount() == 0)
        return {};
    const QStringList header = ListImport::header(table);
    Columns columns;
    columns.name = chosen(table, header, nameWords(), anything);
    if (const auto pair = givenAndFamily(header); pair && columns.name == pair->first) {
        columns.family = pair->second;
    }
    columns.address = chosen(table, header, addressWords(), isAddress);
    columns.message = chosen(table, header, messageWords(), anything);
    columns.date = chosen(table, header, dateWords(), isDate);
    if (!columns.date)
        columns.date = find(header, birthdayWords(), {});
    return columns;
}

bool isBirthdayHeader(QStringView header)
{
    return hasWord(header, birthdayWords());
}

bool holdsEmail(const Table& table, std::optional<qsizetype> column)
{
    if (!column)
        return false;
    qsizetype emails = 0;
    qsizetype others = 0;
    const qsizetype end = std::min(table.lineCount(), sampleLines + 1);
    for (qsizetype line = 1; line < end; ++line) {
        const QStringView cell = Characters::trimmed(table.cell(line, *column));
        if (!cell.isEmpty())
            ++(AddressKind::isEmail(cell) ? emails : others);
    }
    return emails > others;
}

} // namespace ListImport
