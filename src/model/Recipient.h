#pragma once

#include <QString>
#include <QUuid>

// One person or WhatsApp group a message goes to. A group is reached by its name, exactly as
// WhatsApp shows it; a person by the number (or e-mail address) in `address`.
struct Recipient {
    QUuid id = QUuid::createUuid();
    QString name;
    QString address;
    bool isGroup = false;

    // The numeric characters of `address`, whole grapheme clusters kept as typed: digits of other
    // scripts stay as they are, and '+', spaces, dashes and letters go.
    QString digits() const;

    bool operator==(const Recipient&) const = default;
};

size_t qHash(const Recipient& recipient, size_t seed = 0);
