#pragma once

#include "model/Instant.h"
#include "model/Recipient.h"

#include <QString>

class Calendar;

// Turns a message text into what one recipient receives on one day. "{first}" and "{name}"
// become the recipient's name, "{date}" and "{day}" the day it goes out; any letter case counts.
// Stateless: safe to call from the send worker, since every call makes its own formatters.
namespace Fill {

// In the user's current locale and zone.
QString text(const QString& text, const Recipient& recipient, Instant on);
QString text(const QString& text, const Recipient& recipient, Instant on, const Calendar& calendar);

// The first word of a name split at spaces (U+0020 only); the whole name when it has none.
QString firstWord(const QString& name);

} // namespace Fill
