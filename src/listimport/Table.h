#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <vector>

namespace ListImport {

// The lines and cells of a delimited text, held compactly: the text once, and per line only where
// it starts in it. A cell is found by walking its line when asked for, so a list of millions of
// tiny cells costs four bytes a line beyond its text. A cell that a quote rewrote (a doubled
// quote, a carriage return in quotes, text after the closing quote) is kept aside once, found by
// its line and column.
//
// The delimiter is the one given, else a tab when the first 2,000 characters hold one outside
// quotes, else a semicolon when they hold more semicolons than commas there, else a comma. Line
// ends are normalised to line feeds; a cell that starts with a double quote runs to the next lone
// double quote (a doubled one stands for one, delimiters and line feeds are kept), and what follows
// the closing quote joins the same cell; an unterminated quote takes the rest of the text. Lines
// whose cells are all empty are dropped; lines may differ in length.
class Table {
public:
    // Told the share of the text walked so far, 0 to 1; answers false to stop the walk, which
    // leaves the lines read until then.
    using Progress = std::function<bool(double done)>;
    static constexpr qsizetype unlimited = std::numeric_limits<qsizetype>::max();

    Table() = default;
    explicit Table(QString text, const Progress& progress = {},
                   std::optional<char16_t> delimiter = std::nullopt);

    qsizetype lineCount() const { return qsizetype(m_lineStarts.size()); }
    qsizetype cellCount(qsizetype line) const;
    // The cell as written; empty past the end of the line.
    QStringView cell(qsizetype line, qsizetype column) const;
    // The cells of a line at `columns` (none where negative), found in one walk of it: `found`
    // gets one per column, empty past the end of the line.
    void cells(qsizetype line, std::span<const qsizetype> columns,
               std::span<QStringView> found) const;
    // The cells of a line, at most `maxCells` of them, each cut to `maxLength` characters.
    QStringList lineCells(qsizetype line, qsizetype maxCells = unlimited,
                          qsizetype maxLength = unlimited) const;
    char16_t delimiter() const { return m_delimiter; }
    // Whether the walk ran to the end of the text.
    bool complete() const { return m_complete; }

private:
    class LineWalk;
    struct Found {
        qsizetype from = 0; // into m_text, unless rewritten
        qsizetype size = 0;
        bool rewritten = false;
    };
    struct SideCell {
        std::uint32_t line = 0;
        std::uint32_t column = 0;
        std::uint32_t from = 0; // into m_sideText
        std::uint32_t size = 0;
    };

    QStringView view(qsizetype line, qsizetype column, const Found& found) const;

    QString m_text;
    // Walks stop here: the end of the text, or of its first 2^31 - 1 characters.
    qsizetype m_end = 0;
    char16_t m_delimiter = u',';
    std::vector<std::uint32_t> m_lineStarts; // into m_text
    QString m_sideText;
    std::vector<SideCell> m_side; // by line, then column
    bool m_complete = true;
};

} // namespace ListImport
