/*
 * Answers questions about grapheme clusters in UTF-16 text with ICU's help. whole() looks only at
 * the code points next to a run, which is cheap enough for frequent calls, and containsWord()
 * filters plain substring hits through it. Only end() runs a full break iterator. Positions are
 * offsets in UTF-16 code units, not in characters.
 */
#include "listimport/Characters.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

namespace ListImport::Characters {

namespace {

// An unpaired surrogate comes back as its own value, so malformed text still gets an answer.
char32_t codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

// `i` must be at least 1; whole() checks that before it calls.
char32_t codePointBefore(QStringView text, qsizetype i)
{
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], c);
    return c.unicode();
}

// No character below the combining marks joins a cluster with its neighbour: the delimiters,
// quotes and letters of most files skip ICU's lookup.
constexpr char32_t firstJoining = 0x300;

bool prepends(char32_t c)
{
    return c >= firstJoining &&
           u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_PREPEND;
}

bool extendsBefore(char32_t c)
{
    if (c < firstJoining)
        return false;
    const int kind = u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}

bool isSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

bool whole(QStringView text, qsizetype from, qsizetype to)
{
    if (from > 0 && prepends(codePointBefore(text, from)))
        return false;
    // A comma followed by U+0301 is one accented character, so that comma is not whole.
    return to == text.size() || !extendsBefore(codePointAt(text, to));
}

qsizetype end(QStringView text, qsizetype count)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // ICU's iterator counts in 32 bits; 2,000 characters lie far inside that.
    const qsizetype size = std::min<qsizetype>(text.size(), INT32_MAX);
    // Reads the text in place, without a copy. If creating the iterator failed, this does nothing
    // and returns null, which utext_close() accepts.
    UText* utext =
        utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), size, &status);
    if (U_SUCCESS(status))
        clusters->setText(utext, status);
    qsizetype result = std::min(size, count); // without ICU's data, code units stand in
    if (U_SUCCESS(status)) {
        result = 0;
        // Stopping at `size` keeps next() from running past the end, where it returns -1. For "a",
        // CR, LF, "b" and a count of 2, the result goes from 1 to 3.
        for (qsizetype n = 0; n < count && result != size; ++n)
            result = clusters->next();
    }
    utext_close(utext);
    return result;
}

QStringView trimmed(QStringView text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    // The backward search ends at `first`, so a text of nothing but spaces gives an empty view.
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), isSpace);
    return QStringView(first, last.base());
}

bool containsWord(QStringView text, QStringView word)
{
    // A hit that joins a neighbour is passed over and the search resumes one unit later. The word
    // may also sit inside a longer one: "name" is found in "surname".
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (whole(text, at, at + word.size()))
            return true;
    }
    return false;
}

} // namespace ListImport::Characters
