/*
 * Percent-encodes text in two ways, one for a value placed inside a link and one for a whole link.
 * Both walk the text one code point at a time, so a surrogate pair is escaped as one character and
 * not as two halves. The first keeps letters, marks and numbers of any script; the second keeps
 * only ASCII that may stand in a URL at that position, then hands the bytes to QUrl. Escapes made
 * by the first pass through the second unchanged, so a link can be assembled from encoded parts.
 */
#include "model/LinkText.h"

#include <unicode/uchar.h>

namespace LinkText {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendEscaped(QByteArray& out, QStringView character)
{
    // The cast to unsigned matters: a plain char may be signed, and a byte above 0x7F would then
    // give a negative index. "€" is E2 82 AC in UTF-8 and becomes "%E2%82%AC".
    for (const char byte : character.toUtf8()) {
        const auto value = static_cast<unsigned char>(byte);
        out += '%';
        out += hexDigits[value >> 4];
        out += hexDigits[value & 0xF];
    }
}

// The length of the code point at `at`: 2 for a surrogate pair, 1 otherwise (a lone surrogate
// included, so the caller decides what it means).
qsizetype codePointLength(QStringView text, qsizetype at)
{
    const bool pair =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return pair ? 2 : 1;
}

bool keptByEncoding(char32_t codePoint)
{
    // The category mask has a single bit set, tested against three groups at once. Punctuation
    // fails the test, so even "-" is written as "%2D".
    return (U_GET_GC_MASK(codePoint) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool isEscape(QStringView text, qsizetype at)
{
    return text[at] == u'%' && at + 2 < text.size() && isHex(text[at + 1]) && isHex(text[at + 2]);
}

// RFC 3986: unreserved characters and the general and sub-delimiters, brackets aside.
bool allowedInUrl(QChar c)
{
    if (c.unicode() >= 0x80)
        return false;
    const char ascii = char(c.unicode());
    return (ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= '0' && ascii <= '9') || QByteArrayView("-._~:/?#@!$&'()*+,;=").contains(ascii);
}

// The span of the host part of "scheme://host/...": the only place where brackets are allowed
// (an IPv6 address). Empty when the link has no host.
std::pair<qsizetype, qsizetype> hostSpan(QStringView link)
{
    const qsizetype colon = link.indexOf(u':');
    if (colon < 0 || !link.sliced(colon + 1).startsWith(u"//"))
        return {0, 0};
    const qsizetype begin = colon + 3;
    qsizetype end = begin;
    while (end < link.size() && !QStringView(u"/?#").contains(link[end]))
        ++end;
    return {begin, end};
}

bool keptInUrl(QStringView link, qsizetype at, bool inHost, bool inFragment)
{
    const QChar c = link[at];
    // Only the "%" is decided here; its two digits pass as ordinary characters in the next rounds.
    // A "%" without two hex digits falls through and becomes "%25".
    if (isEscape(link, at))
        return true;
    if (c == u'[' || c == u']')
        return inHost;
    if (c == u'#')
        return !inFragment;
    return allowedInUrl(c);
}

} // namespace

QString encode(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = codePointLength(text, at);
        const QStringView character = text.sliced(at, length);
        // One lone surrogate discards everything encoded so far. An empty input gives the same
        // empty result, so callers cannot tell the two apart by it.
        if (length == 1 && character[0].isSurrogate())
            return {};
        if (keptByEncoding(character.toUcs4().constFirst())) {
            out += character;
        } else {
            QByteArray escaped;
            appendEscaped(escaped, character);
            out += QLatin1StringView(escaped);
        }
        at += length;
    }
    return out;
}

std::optional<QUrl> url(QStringView link)
{
    // The span is measured in the unencoded link, as `at` is; positions in `encoded` drift away
    // from it once something is escaped.
    const auto [hostBegin, hostEnd] = hostSpan(link);
    QByteArray encoded;
    encoded.reserve(link.size());
    bool inFragment = false;
    for (qsizetype at = 0; at < link.size();) {
        const qsizetype length = codePointLength(link, at);
        const bool inHost = at >= hostBegin && at < hostEnd;
        // Whatever is kept is a single ASCII character, so the narrowing to char loses nothing.
        if (keptInUrl(link, at, inHost, inFragment))
            encoded += char(link[at].unicode());
        else
            appendEscaped(encoded, link.sliced(at, length));
        // Set after the character is written, so the first "#" stays as the separator and a later
        // one becomes "%23".
        inFragment = inFragment || link[at] == u'#';
        at += length;
    }
    const QUrl result = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace LinkText
