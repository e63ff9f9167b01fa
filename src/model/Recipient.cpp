/*
 * Picks the numeric characters out of an address with ICU's character boundaries, and hashes a
 * recipient for Qt's hashed containers.
 */
#include "model/Recipient.h"

#include <QHashFunctions>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

bool isNumericCluster(const icu::UnicodeString& text, int32_t start)
{
    // Only the first code point decides; combining marks after it come along. char32At joins a
    // surrogate pair, so digits beyond U+FFFF are recognised too.
    const UChar32 first = text.char32At(start);
    return u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace

QString Recipient::digits() const
{
    const icu::UnicodeString text(reinterpret_cast<const UChar*>(address.utf16()),
                                  int32_t(address.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return {};
    clusters->setText(text);

    QString result;
    int32_t start = clusters->first();
    for (int32_t end = clusters->next(); end != icu::BreakIterator::DONE;
         start = end, end = clusters->next()) {
        // ICU boundaries and QString positions both count UTF-16 units, so the offsets fit
        // `address` unchanged.
        if (isNumericCluster(text, start))
            result.append(QStringView(address).mid(start, end - start));
    }
    return result;
}

size_t qHash(const Recipient& recipient, size_t seed)
{
    // Covers the four fields operator== compares, so equal recipients hash alike.
    return qHashMulti(seed, recipient.id, recipient.name, recipient.address, recipient.isGroup);
}
