#pragma once

#include <QString>
#include <QStringView>

// What an address cell holds, judged by its characters alone: a phone number is at least eight
// digits among the signs people write numbers with (spaces, "+", "-", ".", "/", brackets) and
// nothing else; an e-mail address is one "@" between a name and a dotted domain, without spaces.
namespace ListImport::AddressKind {

bool isPhone(QStringView text);
bool isEmail(QStringView text);

// The form two addresses share when they reach the same person: the digits of a number, an
// e-mail address in lower case, anything else as written.
QString key(QStringView text);

} // namespace ListImport::AddressKind
