#include "listimport/Columns.h"

#include "listimport/AddressKind.h"
#include "listimport/Characters.h"
#include "listimport/HeaderAnchors.h"
#include "listimport/ListImport.h"

#include <functional>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>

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

// A column such as "Phone 1 - Type" describes the value in another column, so fits() turns it down
// even when its cells would pass.
bool isTypeOrLabel(QStringView header)
{
    const QString cell = lowered(header);
    return cell.endsWith(u"type") || cell.endsWith(u"label");
}

// Only the header is lowered, so the words must already be in lower case.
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
    // Without a header that has the words there is no search by content: the result stays empty.
    if (!first || fits(table, header, *first, test))
        return first;
    const qsizetype count = header.size();
    for (qsizetype step = 1; step < count; ++step) {
        // Wraps round the end: with 5 columns and the first at 3, the order is 4, 0, 1, 2.
        const qsizetype column = (*first + step) % count;
        if (hasWord(header[column], words) && fits(table, header, column, test))
            return column;
    }
    // Nothing fits, so the header's word alone decides. A caller that needs a fitting column must
    // test the result again.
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

// Takes the leftmost column that has one of `words` and none of `unless`; the cells are not looked
// at.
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

// The first two numbers of a date that does not start with its year; none otherwise.
std::optional<std::pair<int, int>> leadingNumbers(QStringView cell)
{
    std::array<int, 2> values{};
    qsizetype at = 0;
    for (int& value : values) {
        const qsizetype from = at;
        // Reads up to three digits so that a third one gives a year away: "2024-05-01" stops after
        // "202" and is rejected, while "25.12.1990" gives 25 and 12.
        while (at < cell.size() && at - from < 3 && cell[at] >= u'0' && cell[at] <= u'9')
            value = value * 10 + (cell[at++].unicode() - u'0');
        if (at == from || at - from > 2)
            return std::nullopt;
        // Only the first number needs a separator after it; what follows the second is not
        // checked.
        if (&value == &values[0]) {
            if (at >= cell.size() || (cell[at] != u'/' && cell[at] != u'-' && cell[at] != u'.'))
                return std::nullopt;
            ++at;
        }
    }
    return std::pair{values[0], values[1]};
}

// Compares where month and day stand in the locale's short date pattern: "M/d/yy" puts the month
// first, "dd.MM.yy" does not. Without a usable pattern the day counts as first.
bool localeMonthFirst(const std::string& locale)
{
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale(locale.c_str())));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return false;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    const int32_t month = pattern.indexOf(u'M');
    const int32_t day = pattern.indexOf(u'd');
    return month >= 0 && day >= 0 && month < day;
}

} // namespace

std::vector<PhoneSlot> phoneSlots(const QStringList& header)
{
    std::vector<PhoneSlot> phones;
    QStringList phoneWords = addressWords();
    // E-mail columns can come in type and value pairs too, and must not be taken for phones.
    phoneWords.removeIf([](const QString& word) { return word.contains(u"mail"); });
    for (qsizetype type = 0; type < header.size(); ++type) {
        const QString cell = lowered(header[type]);
        if (!cell.endsWith(u"type") || !hasWord(cell, phoneWords))
            continue;
        // Cuts off "type" and keeps the rest, so "phone 1 - type" looks for "phone 1 - value". A
        // type column without such a partner gives no slot.
        const QString value = cell.chopped(4) + QStringLiteral("value");
        for (qsizetype at = 0; at < header.size(); ++at) {
            if (lowered(header[at]) == value) {
                phones.push_back({type, at});
                break;
            }
        }
    }
    return phones;
}

// A cell may hold several values with ":::" between them: "123 ::: 456" gives "123".
QStringView firstValue(QStringView cell)
{
    const qsizetype at = cell.indexOf(u":::");
    return at < 0 ? cell : Characters::trimmed(cell.first(at));
}

// A number whose type cell has a mobile word wins wherever it stands; otherwise the first number
// in slot order is used. The view is empty when the line has no number.
QStringView mobileOf(const Table& table, qsizetype line, const std::vector<PhoneSlot>& phones)
{
    QStringView first;
    for (const PhoneSlot& slot : phones) {
        const QStringView value = firstValue(Characters::trimmed(table.cell(line, slot.value)));
        if (value.isEmpty())
            continue;
        if (hasWord(table.cell(line, slot.type), mobileWords()))
            return value;
        if (first.isEmpty())
            first = value;
    }
    return first;
}

std::optional<std::array<qsizetype, 3>> splitDate(const QStringList& header)
{
    const auto year = find(header, HeaderAnchors::birthYear, {});
    const auto month = find(header, HeaderAnchors::birthMonth, {});
    const auto day = find(header, HeaderAnchors::birthDay, {});
    if (!month || !day)
        return std::nullopt;
    // The order year, month, day is what joinedDate() indexes by. Month and day are both required;
    // a missing year column is stored as -1.
    return std::array{year.value_or(-1), *month, *day};
}

// Builds one text from the parts: 1990, 5 and 7 give "1990-05-07", and without a readable year
// "--05-07".
QString joinedDate(const Table& table, qsizetype line, const std::array<qsizetype, 3>& columns)
{
    const auto number = [&](qsizetype column, int width) -> std::optional<QString> {
        const QStringView cell = Characters::trimmed(table.cell(line, column));
        bool ok = false;
        const int value = cell.toInt(&ok);
        if (!ok)
            return std::nullopt;
        // Going through a number makes "5" and "05" the same text.
        return QString::number(value).rightJustified(width, u'0');
    };
    const QStringView monthCell = Characters::trimmed(table.cell(line, columns[1]));
    const QStringView dayCell = Characters::trimmed(table.cell(line, columns[2]));
    // A line without a date must give an empty text, to be told apart from one whose date is
    // incomplete or cannot be read.
    if (monthCell.isEmpty() && dayCell.isEmpty())
        return {};
    const auto month = number(columns[1], 2);
    const auto day = number(columns[2], 2);
    if (!month || !day)
        return dayCell.toString() + u' ' + monthCell.toString(); // not read, and shown so
    const auto year = number(columns[0], 4);
    return (year ? *year : QStringLiteral("-")) + u'-' + *month + u'-' + *day;
}

bool monthFirst(const Table& table, std::optional<qsizetype> column, const std::string& locale)
{
    if (column) {
        const qsizetype end = std::min(table.lineCount(), sampleLines + 1);
        for (qsizetype line = 1; line < end; ++line) {
            const auto numbers = leadingNumbers(Characters::trimmed(table.cell(line, *column)));
            // A number above 12 can only be the day, so the first line that has one settles the
            // order for the whole column: "25/12" means day first, "12/25" month first. Lines such
            // as "03/04" tell nothing, and if no sampled line does, the locale decides.
            if (numbers && numbers->first > 12)
                return false;
            if (numbers && numbers->second > 12)
                return true;
        }
    }
    return localeMonthFirst(locale);
}

std::optional<std::pair<qsizetype, qsizetype>> givenAndFamily(const QStringList& header)
{
    const auto given = find(header, HeaderAnchors::givenName, HeaderAnchors::spelledName);
    const auto family = find(header, HeaderAnchors::familyName, HeaderAnchors::spelledName);
    // One header may match both word lists; a single column is not a pair.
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
    // Qualified because the variable hides the function of the same name from its own declaration
    // on.
    const QStringList header = ListImport::header(table);
    Columns columns;
    columns.name = chosen(table, header, nameWords(), anything);
    // The family name is added only when the name column is the given-name column; beside another
    // choice of name it stays unset.
    if (const auto pair = givenAndFamily(header); pair && columns.name == pair->first) {
        columns.family = pair->second;
    }
    // A mobile column first: a person's other numbers rarely take WhatsApp.
    columns.address = chosen(table, header, mobileWords(), isAddress);
    // chosen() may return a column that does not fit, so the test is repeated: a mobile column
    // without a single readable address gives way to the general address words.
    if (!columns.address || !fits(table, header, *columns.address, isAddress))
        columns.address = chosen(table, header, addressWords(), isAddress);
    columns.message = chosen(table, header, messageWords(), anything);
    columns.date = chosen(table, header, dateWords(), isDate);
    columns.splitDate = splitDate(header);
    // A date column in which no sampled cell reads as a date gives way to the split columns.
    if (columns.splitDate && columns.date && !anyCell(table, *columns.date, isDate))
        columns.date.reset();
    // The last resort goes by the header alone, so a birthday column is found even when none of
    // its sampled cells reads as a date.
    if (!columns.date && !columns.splitDate)
        columns.date = find(header, birthdayWords(), {});
    // At most one of the two stays set. A date column that is still here beside split columns has
    // a readable cell, so it wins.
    if (columns.date)
        columns.splitDate.reset();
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
    // E-mail addresses need a strict majority of the filled cells: 3 against 3 gives false, and so
    // does an empty column.
    return emails > others;
}

} // namespace ListImport
