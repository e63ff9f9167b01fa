/*
 * Turns the text of a list into rows and the text of a cell into a date. The first line gives the
 * column of each role through word lists, and each later line becomes a row or is counted as
 * skipped. A date passes through two stages: cellDate gives the wall time as written, and date
 * places that in a calendar, filling in the year where there was none. The current time is passed
 * in, and the overloads without it take the system clock and the user's calendar.
 */
#include "listimport/ListImport.h"

#include "listimport/Characters.h"
#include "listimport/DateReader.h"
#include "listimport/Table.h"
#include "platform/SystemClock.h"

#include <QCoreApplication>
#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace ListImport {

namespace {

using Characters::containsWord;
using Characters::trimmed;

// Two-digit years fall in the 100 years that end this many years after the current one.
constexpr int yearsAhead = 20;

bool leap(int year)
{
    // A century year is leap only when 400 divides it: 2000 is, 2100 is not, 2024 is by the first
    // half.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QString cellAt(const Table& table, qsizetype line, std::optional<qsizetype> column)
{
    // A role without a column reads as an empty cell, so parse can treat a missing column and a
    // blank cell alike.
    if (!column)
        return {};
    const QStringView cell = table.cell(line, *column);
    // The cell is a view, while the rows outlive the table that parse keeps on its stack, so the
    // text is copied here.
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

const QStringList& mobileWords()
{
    // Mobile, cell and WhatsApp numbers in the languages address books are exported in.
    static const QStringList words{
        QStringLiteral("mobile"),    QStringLiteral("mobil"), QStringLiteral("mobiel"),
        QStringLiteral("cell"),      QStringLiteral("handy"), QStringLiteral("portable"),
        QStringLiteral("móvil"),     QStringLiteral("movil"), QStringLiteral("celular"),
        QStringLiteral("cellulare"), QStringLiteral("gsm"),   QStringLiteral("ponsel"),
        QStringLiteral("whatsapp")};
    return words;
}

const QStringList& addressWords()
{
    static const QStringList words =
        mobileWords() + QStringList{QStringLiteral("number"),    QStringLiteral("phone"),
                                    QStringLiteral("telefon"),   QStringLiteral("telefoon"),
                                    QStringLiteral("téléphone"), QStringLiteral("telefono"),
                                    QStringLiteral("teléfono"),  QStringLiteral("telefone"),
                                    QStringLiteral("telepon"),   QStringLiteral("nummer"),
                                    QStringLiteral("numéro"),    QStringLiteral("número"),
                                    QStringLiteral("email"),     QStringLiteral("e-mail"),
                                    QStringLiteral("courriel"),  QStringLiteral("correo")};
    return words;
}

const QStringList& messageWords()
{
    static const QStringList words{QStringLiteral("message"), QStringLiteral("text"),
                                   QStringLiteral("wish"),    QStringLiteral("nachricht"),
                                   QStringLiteral("bericht"), QStringLiteral("mensaje"),
                                   QStringLiteral("mensagem")};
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
    // The outer loop runs over the cells, so the leftmost matching column wins, whatever the place
    // of its word in the list. One column can serve two roles, as each role is looked up on its
    // own.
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

QString emptyFile()
{
    return QCoreApplication::translate("ListImport", "The file is empty.");
}

QString noNameOrAddress()
{
    return QCoreApplication::translate(
        "ListImport", "No column called Name, Number, Phone or Email was found in the first line.");
}

Result parse(const QString& text, const Calendar& calendar, Instant now)
{
    const Table table(text);
    if (table.lineCount() == 0)
        return {{}, 0, emptyFile()};

    const QStringList header = table.lineCells(0);
    const auto name = col(nameWords(), header);
    const auto address = col(addressWords(), header);
    const auto message = col(messageWords(), header);
    const auto when = col(dateWords(), header);
    // Either column is enough to tell people apart; the message and date columns may be missing,
    // and their cells then stay empty.
    if (!name && !address)
        return {{}, 0, noNameOrAddress()};

    Result result;
    for (qsizetype line = 1; line < table.lineCount(); ++line) {
        Row row{cellAt(table, line, name), cellAt(table, line, address),
                cellAt(table, line, message), std::nullopt};
        if (row.name.isEmpty() && row.address.isEmpty()) {
            ++result.skipped;
            continue;
        }
        // A date that cannot be read leaves the row in the list with no date; only a missing name
        // and address make a line skipped.
        row.date = date(cellAt(table, line, when), calendar, now);
        result.rows.append(std::move(row));
    }
    return result;
}

Result parse(const QString& text)
{
    return parse(text, Calendar::current(), SystemClock::shared().now());
}

namespace {

// ASCII digits only. QChar's own isDigit also accepts the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the run of digits that starts at `at`. It is 0 when another character stands there
// or `at` is the end of the text.
qsizetype digitsFrom(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// "--MM-DD" and "--MMDD": a day and month without a year.
std::optional<CellDate> yearless(QStringView text)
{
    if (!text.startsWith(u"--"))
        return std::nullopt;
    const QStringView rest = text.sliced(2);
    QString digits;
    if (rest.size() == 5 && rest[2] == u'-')
        digits = rest.first(2).toString() + rest.sliced(3).toString();
    else if (rest.size() == 4)
        digits = rest.toString();
    // A rest of another shape leaves `digits` empty and ends here. The digits are checked one by
    // one because toInt also takes a sign: "--+7-14" would otherwise read as 14 July.
    if (digits.size() != 4 || digitsFrom(digits, 0) != 4)
        return std::nullopt;
    const int month = digits.first(2).toInt();
    const int day = digits.sliced(2).toInt();
    // Checked in a leap year, so that 29 February reads.
    const QDate check(2000, month, day);
    if (!check.isValid())
        return std::nullopt;
    // The year 2000 only carries the day, and `hasYear` false tells the caller to put in a year of
    // its own.
    return CellDate{{2000, month, day, 0, 0, 0, 0}, false};
}

// The text with its first two numbers swapped, for a month-first date; none where it starts with
// a year or has no two leading numbers.
std::optional<QString> dayFirst(QStringView text)
{
    // For "12/25/1990" the first run has 2 digits, the second starts at 3 and the result is
    // "25/12/1990". A run of four, as in "1990-12-25", is a year and gives none. The length test
    // keeps the separator and what follows it inside the text.
    const qsizetype first = digitsFrom(text, 0);
    if (first < 1 || first > 2 || first + 1 >= text.size())
        return std::nullopt;
    const qsizetype secondAt = first + 1;
    const qsizetype second = digitsFrom(text, secondAt);
    if (second < 1 || second > 2)
        return std::nullopt;
    return text.sliced(secondAt, second).toString() + text[first] + text.first(first).toString() +
           text.sliced(secondAt + second).toString();
}

} // namespace

// "0/0/00" is true. An empty text or "--" is false because no zero was seen, and "10/0" is false
// because of its 1.
bool isNoDate(QStringView text)
{
    bool zero = false;
    for (const QChar c : text) {
        if (c == u'0')
            zero = true;
        else if (c != u'/' && c != u'-' && c != u'.' && c != u' ')
            return false;
    }
    return zero;
}

std::optional<CellDate> cellDate(QStringView text, int currentYear, bool monthFirst)
{
    if (text.isEmpty())
        return std::nullopt;
    // Tried before the swap, because this form has the month first whatever `monthFirst` says.
    if (const auto noYear = yearless(text))
        return noYear;
    // Declared outside the condition because `text` becomes a view into it and is still read
    // further down.
    std::optional<QString> swapped;
    if (monthFirst && (swapped = dayFirst(text)))
        text = *swapped;
    // One reader for each thread, kept between calls, so that threads reading dates at the same
    // time do not share one.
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
        // Steps back from the last allowed year to the nearest one with the same two final digits.
        // With 2025 as the current year the last is 2045: 45 gives 2045, and 46 gives a remainder
        // of 99 and so 1946. Adding 100 before the second remainder keeps the step from being
        // negative when the year read lies after `last`.
        int year = last - ((last - twoDigits) % 100 + 100) % 100;
        result.wall.year = year;
        // The reader judged the day in its own year, so it is checked again in the final one: with
        // a current year of 2105, 29 February 00 falls in 2100, which has no such day.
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
    // Needed even for a date with a full year, since the current year goes into cellDate; a
    // calendar that cannot place `now` therefore gives no date at all.
    const auto today = calendar.wallTime(now);
    if (!today)
        return std::nullopt;
    const auto read = cellDate(text, today->year);
    if (!read)
        return std::nullopt;
    if (read->hasYear)
        return calendar.instant(read->wall);

    // The day is fitted to the year before the calendar sees it: "--02-29" gives 28 February in
    // 2025 and 29 February in 2028, both at midnight.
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
