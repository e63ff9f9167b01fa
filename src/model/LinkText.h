#pragma once

#include <optional>
#include <QString>
#include <QUrl>

// The text of the links that hand a message to another application ("whatsapp://send?...",
// "sms:", "tg://msg?text=", "mailto:"). Letters, marks and numbers of every script stay as they
// are, so the receiving application shows exactly what was written.
namespace LinkText {

// Keeps every character of the Unicode general categories L, M and N and writes every other one
// as "%" and two uppercase hexadecimal digits per UTF-8 byte. A text that is not valid UTF-16 (a
// lone surrogate) cannot be encoded and gives the empty text.
QString encode(QStringView text);

// Parses a link text as a URL. Characters a URL may not hold (the letters `encode` keeps, spaces
// in an address, a second "#") are percent-encoded as UTF-8 first, so a link built from encoded
// parts always parses; absent only for a text that still is no URL.
std::optional<QUrl> url(QStringView link);

} // namespace LinkText
