/*
 * Strips direction marks and compares texts by canonical equivalence. The two steps are separate:
 * the comparison does not strip marks itself.
 */
#include "model/TextMatch.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

constexpr QChar leftToRightMark(0x200E);

icu::UnicodeString unicode(const QString& text)
{
    return {reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size())};
}

} // namespace

namespace TextMatch {

QString normalised(const QString& text)
{
    QString result = text;
    result.remove(leftToRightMark);
    return result;
}

bool equivalent(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return false;
    const icu::UnicodeString left = nfc->normalize(unicode(a), status);
    const icu::UnicodeString right = nfc->normalize(unicode(b), status);
    // ICU calls do nothing once the status is a failure, so one check covers both normalisations.
    return U_SUCCESS(status) && left == right;
}

} // namespace TextMatch
