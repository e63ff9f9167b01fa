/*
 * Tells phone numbers and e-mail addresses from other text and derives the key by which addresses
 * are compared. isEmail() and isPhone() cannot both accept a text, since "@" is no phone sign, so
 * the order in which key() asks them does not change its result.
 */
#include "listimport/AddressKind.h"

namespace ListImport::AddressKind {

namespace {

constexpr int phoneDigits = 8;

bool isPhoneSign(QChar c)
{
    return c == u' ' || c == u'+' || c == u'-' || c == u'.' || c == u'/' || c == u'(' ||
           c == u')' || c == u'\u00a0';
}

} // namespace

bool isPhone(QStringView text)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            ++digits;
        else if (!isPhoneSign(c))
            return false;
    }
    return digits >= phoneDigits;
}

bool isEmail(QStringView text)
{
    const qsizetype at = text.indexOf(u'@');
    if (at <= 0 || text.indexOf(u'@', at + 1) >= 0)
        return false;
    const QStringView domain = text.sliced(at + 1);
    const qsizetype dot = domain.lastIndexOf(u'.');
    if (dot <= 0 || dot == domain.size() - 1)
        return false;
    for (const QChar c : text) {
        if (c.isSpace())
            return false;
    }
    return true;
}

QString key(QStringView text)
{
    if (isEmail(text))
        return text.toString().toLower();
    if (!isPhone(text))
        return text.toString();
    QString digits;
    digits.reserve(text.size());
    // Signs are dropped, the plus included: "+49 (170) 123-4567" becomes "491701234567".
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

} // namespace ListImport::AddressKind
