#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text of a message as its recipients will receive it at its next time, with what the user
// should know about the names in it. WhatsApp sends each recipient a text of their own; every
// other channel hands one text to everyone, filled from the first recipient, or from nobody
// where there is none (Telegram, another app), so its names may be someone else's or empty.
namespace FilledPreview {

struct Entry {
    // Whom this text goes to.
    QString who;
    QString text;
    QStringList notes;
    bool operator==(const Entry&) const = default;
};

// Filled for the message's next time (its start while paused; now when there is none).
QList<Entry> list(const PlannedMessage& message, Instant now, const Calendar& calendar);

} // namespace FilledPreview
