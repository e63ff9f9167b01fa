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
//
// The sidebar groups its rows: messages that will go out, then paused ones, then finished ones
// (no further occurrence). A paused message is in "Paused" whether or not it would occur again:
// that is what the user has to act on. Inside a group the order is the one above.
namespace MessageOrder {

using Key = std::optional<Instant>;

enum class Group { nextUp, paused, finished };
constexpr int groupCount = 3;

Group group(const PlannedMessage& message, Key next);
// "Next up", "Paused", "Finished".
QString groupTitle(Group group);

// Where a message stands in the grouped order; `position` is its place in the store, which
// settles equal keys.
struct Place {
    Group group;
    Instant at;
    qsizetype position;

    auto operator<=>(const Place&) const = default;
};
Place place(const PlannedMessage& message, Key next, qsizetype position);
// Positions into `messages` (whose keys are `keys`) in the grouped order.
std::vector<qsizetype> grouped(const QList<PlannedMessage>& messages, const std::vector<Key>& keys);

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
