#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QList>
#include <QString>
#include <vector>

// The order of the sidebar and the text of its rows. A message is placed by its next occurrence
// after now, whether or not it is paused; one that never occurs again goes last. Equal keys keep
// the store's order.
namespace MessageOrder {

using Key = std::optional<Instant>;

Key key(const PlannedMessage& message, Instant now, const Calendar& calendar);

// Positions into `keys`, ascending by key, stable.
std::vector<qsizetype> sorted(const std::vector<Key>& keys);
// The same from scratch: every key computed afresh.
std::vector<qsizetype> sorted(const QList<PlannedMessage>& messages, Instant now,
                              const Calendar& calendar);

// The row's bold line: the title, or "Untitled".
QString title(const PlannedMessage& message);
// "Paused · Next: <time> · Every day", "Finished · Once", ...
QString sub(const PlannedMessage& message, Key next);

} // namespace MessageOrder
