#pragma once

#include <QString>
#include <QStringView>

// Character boundaries for the list parser. Every character that steers splitting and every
// column word is plain ASCII, and around such a run the Unicode rules leave only two ways to join
// a neighbour: a prepended mark before it, or an extending mark (combining accent, joiner,
// spacing mark) after.
namespace ListImport::Characters {

// Whether text[from, to), a run of ASCII that is not a control, is made of whole characters.
bool whole(QStringView text, qsizetype from, qsizetype to);

// Where the first `count` characters of the text end (a CR LF pair is one character).
qsizetype end(QStringView text, qsizetype count);

// Without the white space at both ends: tabs and the Unicode space separators, not line breaks.
QStringView trimmed(QStringView text);

// Whether `word` (ASCII) occurs in `text` as whole characters.
bool containsWord(QStringView text, QStringView word);

} // namespace ListImport::Characters
