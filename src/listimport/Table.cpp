#include "listimport/Table.h"

#include "listimport/Characters.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace ListImport {

namespace {

constexpr qsizetype delimiterWindow = 2000; // characters
constexpr char16_t quote = u'"';
// Steps between two reports of progress and looks at the stop flag.
constexpr qsizetype progressStep = 1 << 20;

char16_t guessDelimiter(QStringView text)
{
    const qsizetype end = Characters::end(text, delimiterWindow);
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\t')
            return u'\t';
        if ((c == u',' || c == u';') && Characters::whole(text, i, i + 1))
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
    if ((c != quote && c != delimiter) || !Characters::whole(text, i, i + 1))
        return Mark::none;
    return c == quote ? Mark::quote : Mark::delimiter;
}

} // namespace

// The cell being gathered is a span of the text as long as its characters are one run of it;
// the first character that does not continue the run moves it to the side buffer.
struct TableBuilder {
    Table& table;
    QStringView text;
    qsizetype run = 0; // where the ordinary characters not yet in the cell begin
    Table::Cell cell;
    bool lineHasText = false;

    void toSide()
    {
        if (cell.side)
            return;
        const QStringView kept = text.sliced(cell.from, cell.size);
        cell.from = std::uint32_t(table.m_side.size());
        table.m_side.append(kept);
        cell.side = 1;
    }

    void takeRun(qsizetype end)
    {
        if (end == run)
            return;
        if (cell.size == 0 && !cell.side)
            cell.from = std::uint32_t(run);
        else if (cell.side || std::uint32_t(cell.from) + cell.size != std::uint32_t(run))
            toSide();
        if (cell.side)
            table.m_side.append(text.sliced(run, end - run));
        cell.size += std::uint32_t(end - run);
    }

    void append(QChar c)
    {
        toSide();
        table.m_side.append(c);
        ++cell.size;
    }

    void endCell()
    {
        lineHasText = lineHasText || cell.size > 0;
        table.m_cells.push_back(cell);
        cell = {};
    }

    void endLine()
    {
        endCell();
        const std::uint32_t start = pendingStart;
        if (lineHasText) {
            table.m_lineStarts.push_back(start);
            pendingStart = std::uint32_t(table.m_cells.size());
        } else {
            table.m_cells.resize(start);
        }
        lineHasText = false;
    }

    std::uint32_t pendingStart = 0;
};

Table::Table(QString text, const Progress& progress) : m_text(std::move(text))
{
    const QStringView all = m_text;
    const char16_t delimiter = guessDelimiter(all);
    // Cells count in 32 bits; a text the import would read lies far inside that.
    const qsizetype size = std::min<qsizetype>(all.size(), INT32_MAX);
    m_complete = size == all.size();
    TableBuilder b{*this, all, 0, {}, false, 0};
    bool quoted = false;
    qsizetype nextReport = progressStep;
    qsizetype i = 0;
    for (; i < size; ++i) {
        if (i >= nextReport && progress) {
            nextReport = i + progressStep;
            if (!progress(double(i) / double(size))) {
                m_complete = false;
                break;
            }
        }
        const Mark mark = markAt(all, i, delimiter);
        if (mark == Mark::none)
            continue; // stays in the run
        b.takeRun(i);
        if (mark == Mark::lineFeed && all[i] == u'\r' && i + 1 < size && all[i + 1] == u'\n')
            ++i; // CR LF is one line feed
        if (quoted) {
            if (mark != Mark::quote)
                b.append(mark == Mark::lineFeed ? QChar(u'\n') : all[i]);
            else if (i + 1 < size && markAt(all, i + 1, delimiter) == Mark::quote)
                b.append(all[++i]);
            else
                quoted = false; // the next character, if any, is handled outside quotes
        } else if (mark == Mark::quote) {
            if (b.cell.size == 0)
                quoted = true;
            else
                b.append(quote);
        } else if (mark == Mark::delimiter) {
            b.endCell();
        } else {
            b.endLine();
        }
        b.run = i + 1;
    }
    b.takeRun(i);
    b.endLine();
}

qsizetype Table::cellCount(qsizetype line) const
{
    const std::uint32_t start = m_lineStarts[size_t(line)];
    const size_t end =
        size_t(line + 1) < m_lineStarts.size() ? m_lineStarts[size_t(line + 1)] : m_cells.size();
    return qsizetype(end - start);
}

QStringView Table::cell(qsizetype line, qsizetype column) const
{
    if (line < 0 || line >= lineCount() || column < 0 || column >= cellCount(line))
        return {};
    const Cell& c = m_cells[m_lineStarts[size_t(line)] + size_t(column)];
    return QStringView(c.side ? m_side : m_text).sliced(c.from, c.size);
}

QStringList Table::lineCells(qsizetype line) const
{
    QStringList cells;
    const qsizetype count = cellCount(line);
    cells.reserve(count);
    for (qsizetype column = 0; column < count; ++column)
        cells.append(cell(line, column).toString());
    return cells;
}

} // namespace ListImport
