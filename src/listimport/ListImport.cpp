#include "listimport/ListImport.h"

#include "listimport/Characters.h"
#include "listimport/DateReader.h"
#include "listimport/Table.h"
#include "platform/SystemClock.h"

using namespace Qt::Literals::StringLiterals;

namespace ListImport {

namespace {

using Characters::containsWord;
using Characters::trimmed;

// Two-digit years fall in the 100 years that end this many years after the current one.
constexpr int yearsAhead = 20;

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QString cellAt(const Table& table, qsizetype line, std::optional<qsizetype> column)
{
    if (!column)
        return {};
    const QStringView cell = table.cell(line, *column);
    return trimmed(cell).toString();
}

} // namespace

QList<QStringList> split(const QString& text)
{
    const Table table(text);
    QList<QStringList> lines;
    lines.reserve(table.lineCount());
    for (qsizetype line = 0; line < table.lineCount(); ++line)
        lines.append(table.lineCells(line));
    return lines;
}

const QStringList& nameWords()
{
    static const QStringList words{QStringLiteral("name")};
    return words;
}

const QStringList& addressWords()
{
    static const QStringList words{QStringLiteral("number"), QStringLiteral("phone"),
                                   QStringLiteral("mobile"), QStringLiteral("whatsapp"),
                                   QStringLiteral("email"),  QStringLiteral("e-mail")};
    return words;
}

const QStringList& messageWords()
{
    static const QStringList words{QStringLiteral("message"), QStringLiteral("text"),
                                   QStringLiteral("wish")};
    return words;
}

const QStringList& dateWords()
{
    static const QStringList words{QStringLiteral("date"), QStringLiteral("birthday"),
                                   QStringLiteral("when")};
    return words;
}

std::optional<qsizetype> col(const QStringList& words, const QStringList& header)
{
    for (qsizetype i = 0; i < header.size(); ++i) {
        // Trimmed first, then lowercased in place: one copy of a cell that may be huge.
        const QString cell = trimmed(header[i]).toString().toLower();
        for (const QString& word : words) {
            if (containsWord(cell, word))
                return i;
        }
    }
    return std::nullopt;
}

Result parse(const QString& text, const Calendar& calendar, Instant now)
{
    const Table table(text);
    if (table.lineCount() == 0)
        return {{}, 0, u"The file is empty."_s};

    const QStringList header = table.lineCells(0);
    const auto name = col(nameWords(), header);
    const auto address = col(addressWords(), header);
    const auto message = col(messageWords(), header);
    const auto when = col(dateWords(), header);
    if (!name && !address)
        return {
            {}, 0, u"No column called Name, Number, Phone or Email was found in the first line."_s};

    Result result;
    for (qsizetype line = 1; line < table.lineCount(); ++line) {
        Row row{cellAt(table, line, name), cellAt(table, line, address),
                cellAt(table, line, message), std::nullopt};
        if (row.name.isEmpty() && row.address.isEmpty()) {
            ++result.skipped;
            continue;
        }
        row.date = date(cellAt(table, line, when), calendar, now);
        result.rows.append(std::move(row));
    }
    return result;
}

Result parse(const QString& text)
{
    return parse(text, Calendar::current(), SystemClock::shared().now());
}

std::optional<CellDate> cellDate(QStringView text, int currentYear)
{
    if (text.isEmpty())
        return std::nullopt;
    thread_local DateReader reader;
    const auto reading = reader.read(text);
    if (!reading)
        return std::nullopt;
    CellDate result{reading->wall, reading->hasYear};
    if (!reading->hasYear)
        return result;
    if (reading->yearDigits == 2) {
        const int last = currentYear + yearsAhead;
        const int twoDigits = result.wall.year;
        int year = last - ((last - twoDigits) % 100 + 100) % 100;
        result.wall.year = year;
        if (result.wall.month == 2 && result.wall.day == 29 && !leap(year))
            return std::nullopt;
    } else if (reading->yearDigits < 4) {
        return std::nullopt;
    }
    return result;
}

std::optional<Instant> date(const QString& text, const Calendar& calendar, Instant now)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto today = calendar.wallTime(now);
    if (!today)
        return std::nullopt;
    const auto read = cellDate(text, today->year);
    if (!read)
        return std::nullopt;
    if (read->hasYear)
        return calendar.instant(read->wall);

    const int year = today->year;
    const int month = read->wall.month;
    const int day = month == 2 && read->wall.day == 29 && !leap(year) ? 28 : read->wall.day;
    return calendar.instant({year, month, day, 0, 0, 0, 0});
}

std::optional<Instant> date(const QString& text)
{
    return date(text, Calendar::current(), SystemClock::shared().now());
}

} // namespace ListImport
