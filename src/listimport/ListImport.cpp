#include "listimport/ListImport.h"

#include "listimport/DateReader.h"
#include "platform/SystemClock.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <span>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

using namespace Qt::Literals::StringLiterals;

namespace ListImport {

namespace {

constexpr qsizetype delimiterWindow = 2000; // characters
constexpr char16_t quote = u'"';

// Character boundaries. Every character that steers splitting and every column word is plain
// ASCII, and around such a run the Unicode rules leave only two ways to join a neighbour: a
// prepended mark before it, or an extending mark (combining accent, joiner, spacing mark) after.

char32_t codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

char32_t codePointBefore(QStringView text, qsizetype i)
{
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], c);
    return c.unicode();
}

int clusterBreak(char32_t c)
{
    return u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// Whether text[from, to), a run of ASCII that is not a control, is made of whole characters.
bool whole(QStringView text, qsizetype from, qsizetype to)
{
    if (from > 0 && clusterBreak(codePointBefore(text, from)) == U_GCB_PREPEND)
        return false;
    if (to == text.size())
        return true;
    const int next = clusterBreak(codePointAt(text, to));
    return next != U_GCB_EXTEND && next != U_GCB_ZWJ && next != U_GCB_SPACING_MARK;
}

// Where the first `count` characters of the text end (a CR LF pair is one character).
qsizetype charactersEnd(const QString& text, qsizetype count)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // ICU's iterator counts in 32 bits; 2,000 characters lie far inside that.
    const qsizetype size = std::min<qsizetype>(text.size(), INT32_MAX);
    UText* utext =
        utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), size, &status);
    if (U_SUCCESS(status))
        clusters->setText(utext, status);
    qsizetype end = std::min(size, count); // without ICU's data, code units stand in
    if (U_SUCCESS(status)) {
        end = 0;
        for (qsizetype n = 0; n < count && end != size; ++n)
            end = clusters->next();
    }
    utext_close(utext);
    return end;
}

char16_t guessDelimiter(const QString& text)
{
    const qsizetype end = charactersEnd(text, delimiterWindow);
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\t')
            return u'\t';
        if ((c == u',' || c == u';') && whole(text, i, i + 1))
            ++(c == u',' ? commas : semicolons);
    }
    return semicolons > commas ? u';' : u',';
}

enum class Mark { none, quote, delimiter, lineFeed };

// What the character at i means to the walk. Carriage returns count as line feeds.
Mark markAt(QStringView text, qsizetype i, char16_t delimiter)
{
    const char16_t c = text[i].unicode();
    if (c == u'\n' || c == u'\r')
        return Mark::lineFeed;
    if (c == u'\t' && delimiter == u'\t')
        return Mark::delimiter; // a control: always a character of its own
    if ((c != quote && c != delimiter) || !whole(text, i, i + 1))
        return Mark::none;
    return c == quote ? Mark::quote : Mark::delimiter;
}

// The lines and cells gathered so far. Ordinary characters are not copied one by one: they
// join the cell as whole runs, so that even a cell of millions of characters costs one copy.
struct Gathered {
    QStringView text;
    qsizetype run = 0; // where the ordinary characters not yet in the cell begin
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    bool lineHasText = false;

    void takeRun(qsizetype end)
    {
        const QStringView characters = text.sliced(run, end - run);
        if (cell.isEmpty())
            cell = characters.toString();
        else
            cell.append(characters);
    }

    void endCell()
    {
        lineHasText = lineHasText || !cell.isEmpty();
        line.append(std::exchange(cell, QString()));
    }

    void endLine()
    {
        endCell();
        if (lineHasText)
            lines.append(std::exchange(line, QStringList()));
        line.clear();
        lineHasText = false;
    }
};

bool isSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), isSpace);
    return QStringView(first, last.base());
}

// Whether `word` (ASCII) occurs in `text` as whole characters.
bool containsWord(QStringView text, QStringView word)
{
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (whole(text, at, at + word.size()))
            return true;
    }
    return false;
}

QString cellAt(const QStringList& line, std::optional<qsizetype> column)
{
    if (!column || *column >= line.size())
        return {};
    const QString& cell = line[*column];
    const QStringView kept = trimmed(cell);
    return kept.size() == cell.size() ? cell : kept.toString();
}

} // namespace

QList<QStringList> split(const QString& text)
{
    const char16_t delimiter = guessDelimiter(text);
    const qsizetype size = text.size();
    Gathered result;
    result.text = text;
    bool quoted = false;
    for (qsizetype i = 0; i < size; ++i) {
        const Mark mark = markAt(text, i, delimiter);
        if (mark == Mark::none)
            continue; // stays in the run
        result.takeRun(i);
        if (mark == Mark::lineFeed && text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i; // CR LF is one line feed
        if (quoted) {
            if (mark != Mark::quote)
                result.cell.append(mark == Mark::lineFeed ? QChar(u'\n') : text[i]);
            else if (i + 1 < size && markAt(text, i + 1, delimiter) == Mark::quote)
                result.cell.append(text[++i]);
            else
                quoted = false; // the next character, if any, is handled outside quotes
        } else if (mark == Mark::quote) {
            if (result.cell.isEmpty())
                quoted = true;
            else
                result.cell.append(quote);
        } else if (mark == Mark::delimiter) {
            result.endCell();
        } else {
            result.endLine();
        }
        result.run = i + 1;
    }
    result.takeRun(size);
    result.endLine();
    return result.lines;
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
    const QList<QStringList> lines = split(text);
    if (lines.isEmpty())
        return {{}, 0, u"The file is empty."_s};

    const QStringList& header = lines.first();
    const auto name = col({u"name"_s}, header);
    const auto address =
        col({u"number"_s, u"phone"_s, u"mobile"_s, u"whatsapp"_s, u"email"_s, u"e-mail"_s}, header);
    const auto message = col({u"message"_s, u"text"_s, u"wish"_s}, header);
    const auto when = col({u"date"_s, u"birthday"_s, u"when"_s}, header);
    if (!name && !address)
        return {
            {}, 0, u"No column called Name, Number, Phone or Email was found in the first line."_s};

    Result result;
    for (const QStringList& line : std::span(lines.constData(), lines.size()).subspan(1)) {
        Row row{cellAt(line, name), cellAt(line, address), cellAt(line, message), std::nullopt};
        if (row.name.isEmpty() && row.address.isEmpty()) {
            ++result.skipped;
            continue;
        }
        row.date = date(cellAt(line, when), calendar, now);
        result.rows.append(std::move(row));
    }
    return result;
}

Result parse(const QString& text)
{
    return parse(text, Calendar::current(), SystemClock::shared().now());
}

std::optional<Instant> date(const QString& text, const Calendar& calendar, Instant now)
{
    if (text.isEmpty())
        return std::nullopt;
    thread_local DateReader reader;
    const auto reading = reader.read(text);
    if (!reading)
        return std::nullopt;
    if (reading->hasYear)
        return calendar.instant(reading->wall);

    const auto today = calendar.wallTime(now);
    if (!today)
        return std::nullopt;
    const int year = today->year;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int month = reading->wall.month;
    const int day = month == 2 && reading->wall.day == 29 && !leap ? 28 : reading->wall.day;
    return calendar.instant({year, month, day, 0, 0, 0, 0});
}

std::optional<Instant> date(const QString& text)
{
    return date(text, Calendar::current(), SystemClock::shared().now());
}

} // namespace ListImport
