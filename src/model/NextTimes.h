#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QList>
#include <QString>

// The next occurrences of a message as the user reads them, each with a note where the rule
// bends the time: a day of month the month lacks, a wall time a daylight-saving change skips or
// repeats, a weekly start that is not one of the chosen days. The occurrences come from the
// recurrence itself, so what is shown is what the planner will send.
namespace NextTimes {

struct Entry {
    Instant at;
    // The date and time in the calendar's locale.
    QString when;
    // Why the time is not the plain reading of the rule; empty when it is.
    QString note;
    bool operator==(const Entry&) const = default;
};

// The first of them: the next occurrence after `now`, or the start for a paused message.
std::optional<Instant> first(const PlannedMessage& message, Instant now, const Calendar& calendar);

// Up to `count` occurrences from that first one. A paused message lists from its start: it would
// start there once resumed.
QList<Entry> list(const PlannedMessage& message, Instant now, const Calendar& calendar,
                  int count = 5);

// For a weekly message whose start is not one of its chosen days: the first chosen day after the
// start at the start's time of day. None when the start is a chosen day or the rule not weekly.
std::optional<Instant> startOnChosenDay(const PlannedMessage& message, const Calendar& calendar);

} // namespace NextTimes
