#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace ListImport {

// The lines and cells of a delimited text, held compactly: the text once, and per cell only where
// it lies in it. A cell that a quote rewrote (a doubled quote, a line break in quotes) lives in a
// side buffer instead. A list of tiny cells thus costs about eight bytes a cell beyond its text,
// where a list of strings would cost fifty.
//
// The delimiter is a tab when the first 2,000 characters hold one, else a semicolon when they hold
// more semicolons than commas, else a comma. Line ends are normalised to line feeds; a cell that
// starts with a double quote runs to the next lone double quote (a doubled one stands for one,
// delimiters and line feeds are kept), and what follows the closing quote joins the same cell; an
// unterminated quote takes the rest of the text. Lines whose cells are all empty are dropped;
// lines may differ in length.
class Table {
public:
    // Told the share of the text walked so far, 0 to 1; answers false to stop the walk, which
    // leaves the lines read until then.
    using Progress = std::function<bool(double done)>;

    Table() = default;
    explicit Table(QString text, const Progress& progress = {});

    qsizetype lineCount() const { return qsizetype(m_lineStarts.size()); }
    qsizetype cellCount(qsizetype line) const;
    // The cell as written; empty past the end of the line.
    QStringView cell(qsizetype line, qsizetype column) const;
    QStringList lineCells(qsizetype line) const;
    // Whether the walk ran to the end of the text.
    bool complete() const { return m_complete; }

private:
    // Eight bytes: texts are shorter than 2^31 characters.
    struct Cell {
        std::uint32_t from : 31 = 0;
        std::uint32_t side : 1 = 0;
        std::uint32_t size = 0;
    };
    friend struct TableBuilder;

    QString m_text;
    QString m_side;
    std::vector<Cell> m_cells;
    std::vector<std::uint32_t> m_lineStarts; // into m_cells
    bool m_complete = true;
};

} // namespace ListImport
