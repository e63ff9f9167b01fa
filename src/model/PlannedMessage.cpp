/*
 * Starts a fresh message at the caller's time and leaves finding later occurrences to the
 * recurrence, given its start and rule.
 */
#include "model/PlannedMessage.h"

#include "model/Recurrence.h"

PlannedMessage PlannedMessage::made(Instant now)
{
    PlannedMessage message;
    message.start = now;
    return message;
}

std::optional<Instant> PlannedMessage::next(Instant after, const Calendar& calendar) const
{
    return Recurrence::next(start, rule, after, calendar);
}
