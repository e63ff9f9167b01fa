#include "listimport/Table.h"

#include "listimport/Characters.h"

#include <algorithm>
#include <climits>
#include <optional>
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
    bool quoted = false;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        // A quoted cell's characters (a tab in a note) say nothing of the delimiter.
        if (c == quote && Characters::whole(text, i, i + 1))
            quoted = !quoted;
        if (quoted)
            continue;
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

// An upper bound of the lines in text[0, end): its line feeds, a CR LF pair counted once.
qsizetype lineBound(QStringView text, qsizetype end)
{
    qsizetype feeds = 1;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        feeds += c == u'\n' || (c == u'\r' && (i + 1 == end || text[i + 1] != u'\n'));
    }
    return feeds;
}

} // namespace

// Walks one line cell by cell, from its start to just past its line feed. A cell is a span of the
// text as long as its characters are one run of it; the first character that does not continue
// the run makes it rewritten, its characters then gathered aside when the caller wants them.
class Table::LineWalk {
public:
    // Shared by the walks of one build: when to report progress next, and whether to stop.
    struct Pace {
        const Progress* progress = nullptr;
        qsizetype total = 0;
        qsizetype next = progressStep;
        bool stopped = false;
    };

    LineWalk(QStringView text, qsizetype end, char16_t delimiter, qsizetype from,
             QString* gathered = nullptr, Pace* pace = nullptr)
        : m_text(text), m_end(end), m_delimiter(delimiter), m_at(from), m_gathered(gathered),
          m_pace(pace)
    {}

    // The next cell of the line; none once the line has ended.
    std::optional<Found> next()
    {
        if (m_lineEnded)
            return std::nullopt;
        m_cell = {};
        if (m_gathered)
            m_gathered->clear();
        bool quoted = false;
        qsizetype run = m_at;
        for (; m_at < m_end; ++m_at) {
            if (m_pace && m_at >= m_pace->next && !keepGoing())
                break;
            // Every mark is a control, a quote or the delimiter: most characters are none.
            const char16_t c = m_text[m_at].unicode();
            if (c > quote && c != m_delimiter)
                continue;
            const Mark mark = markAt(m_text, m_at, m_delimiter);
            if (mark == Mark::none)
                continue; // stays in the run
            take(run, m_at);
            if (mark == Mark::lineFeed && m_text[m_at] == u'\r' && m_at + 1 < m_end &&
                m_text[m_at + 1] == u'\n')
                ++m_at; // CR LF is one line feed
            if (quoted) {
                if (mark == Mark::lineFeed)
                    add(m_at, u'\n');
                else if (mark == Mark::delimiter)
                    add(m_at, m_text[m_at].unicode());
                else if (m_at + 1 < m_end && markAt(m_text, m_at + 1, m_delimiter) == Mark::quote)
                    add(++m_at, quote);
                else
                    quoted = false; // the next character, if any, is handled outside quotes
            } else if (mark == Mark::quote) {
                if (m_cell.size == 0)
                    quoted = true;
                else
                    add(m_at, quote);
            } else {
                m_lineEnded = mark == Mark::lineFeed;
                ++m_at;
                return m_cell;
            }
            run = m_at + 1;
        }
        take(run, m_at);
        m_lineEnded = true;
        return m_cell;
    }

    // Just past the line's end once the walk has ended.
    qsizetype position() const { return m_at; }

private:
    bool keepGoing()
    {
        m_pace->next = m_at + progressStep;
        if ((*m_pace->progress)(double(m_at) / double(m_pace->total)))
            return true;
        m_pace->stopped = true;
        m_end = m_at; // the text ends here for this walk
        return false;
    }

    void rewrite()
    {
        if (m_cell.rewritten)
            return;
        m_cell.rewritten = true;
        if (m_gathered)
            m_gathered->append(m_text.sliced(m_cell.from, m_cell.size));
    }

    bool continues(qsizetype at) const
    {
        return !m_cell.rewritten && (m_cell.size == 0 || m_cell.from + m_cell.size == at);
    }

    void take(qsizetype from, qsizetype to)
    {
        if (to == from)
            return;
        if (continues(from)) {
            if (m_cell.size == 0)
                m_cell.from = from;
        } else {
            rewrite();
            if (m_gathered)
                m_gathered->append(m_text.sliced(from, to - from));
        }
        m_cell.size += to - from;
    }

    // A character the cell gets for the one at `at`: itself, or what a line feed stands for.
    void add(qsizetype at, char16_t c)
    {
        if (c == m_text[at].unicode() && continues(at)) {
            take(at, at + 1);
            return;
        }
        rewrite();
        if (m_gathered)
            m_gathered->append(QChar(c));
        ++m_cell.size;
    }

    QStringView m_text;
    qsizetype m_end;
    char16_t m_delimiter;
    qsizetype m_at;
    QString* m_gathered;
    Pace* m_pace;
    Found m_cell;
    bool m_lineEnded = false;
};

Table::Table(QString text, const Progress& progress, std::optional<char16_t> delimiter)
    : m_text(std::move(text))
{
    const QStringView all = m_text;
    m_delimiter = delimiter.value_or(guessDelimiter(all));
    // Positions count in 32 bits; a text the import would read lies far inside that.
    m_end = std::min<qsizetype>(all.size(), INT32_MAX);
    m_complete = m_end == all.size();
    m_lineStarts.reserve(size_t(lineBound(all, m_end)));

    LineWalk::Pace pace{progress ? &progress : nullptr, m_end};
    QString gathered;
    std::vector<SideCell> lineSide;
    qsizetype at = 0;
    while (at < m_end) {
        LineWalk walk(all, m_end, m_delimiter, at, &gathered, pace.progress ? &pace : nullptr);
        const auto line = std::uint32_t(m_lineStarts.size());
        const qsizetype sideSize = m_sideText.size();
        lineSide.clear();
        bool hasText = false;
        std::uint32_t column = 0;
        for (auto cell = walk.next(); cell; cell = walk.next(), ++column) {
            hasText = hasText || cell->size > 0;
            if (!cell->rewritten)
                continue;
            lineSide.push_back(
                {line, column, std::uint32_t(m_sideText.size()), std::uint32_t(cell->size)});
            m_sideText.append(gathered);
        }
        if (hasText) {
            m_lineStarts.push_back(std::uint32_t(at));
            m_side.insert(m_side.end(), lineSide.begin(), lineSide.end());
        } else {
            m_sideText.truncate(sideSize);
        }
        at = walk.position();
        if (pace.stopped) {
            // Later walks of the last line stop where this one did.
            m_end = at;
            m_complete = false;
            break;
        }
    }
}

QStringView Table::view(qsizetype line, qsizetype column, const Found& found) const
{
    if (!found.rewritten)
        return QStringView(m_text).sliced(found.from, found.size);
    const auto side = std::lower_bound(
        m_side.begin(), m_side.end(), std::pair(line, column), [](const SideCell& c, auto key) {
            return std::pair(qsizetype(c.line), qsizetype(c.column)) < key;
        });
    if (side == m_side.end() || side->line != line || side->column != column)
        return {}; // every rewritten cell was kept aside: not reached
    return QStringView(m_sideText).sliced(side->from, side->size);
}

qsizetype Table::cellCount(qsizetype line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    LineWalk walk(m_text, m_end, m_delimiter, m_lineStarts[size_t(line)]);
    qsizetype count = 0;
    while (walk.next())
        ++count;
    return count;
}

QStringView Table::cell(qsizetype line, qsizetype column) const
{
    if (line < 0 || line >= lineCount() || column < 0)
        return {};
    LineWalk walk(m_text, m_end, m_delimiter, m_lineStarts[size_t(line)]);
    qsizetype at = 0;
    for (auto found = walk.next(); found; found = walk.next(), ++at) {
        if (at == column)
            return view(line, column, *found);
    }
    return {};
}

void Table::cells(qsizetype line, std::span<const qsizetype> columns,
                  std::span<QStringView> found) const
{
    std::fill(found.begin(), found.end(), QStringView());
    const qsizetype last = columns.empty() ? -1 : *std::max_element(columns.begin(), columns.end());
    if (line < 0 || line >= lineCount() || last < 0)
        return;
    LineWalk walk(m_text, m_end, m_delimiter, m_lineStarts[size_t(line)]);
    qsizetype at = 0;
    for (auto cell = walk.next(); cell && at <= last; cell = walk.next(), ++at) {
        for (size_t i = 0; i < columns.size() && i < found.size(); ++i) {
            if (columns[i] == at)
                found[i] = view(line, at, *cell);
        }
    }
}

QStringList Table::lineCells(qsizetype line, qsizetype maxCells, qsizetype maxLength) const
{
    QStringList cells;
    if (line < 0 || line >= lineCount())
        return cells;
    LineWalk walk(m_text, m_end, m_delimiter, m_lineStarts[size_t(line)]);
    for (auto found = walk.next(); found && cells.size() < maxCells; found = walk.next())
        cells.append(
            view(line, cells.size(), *found).first(std::min(found->size, maxLength)).toString());
    return cells;
}

} // namespace ListImport
