#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <array>
#include <optional>
#include <QHash>
#include <QList>
#include <QUuid>

// Remembers the last answers of PlannedMessage::next for each message, so that a tick over
// thousands of messages does not search again what it found 15 seconds before. An answer is
// reused only where it is certain to be the one a new search would give: the same start, rule
// and zone, and either the same instant asked about or a later instant before the answer found.
// Occurrences do not depend on the instant asked about, so none lies between the two. "No
// occurrence" carries over to later instants for the counted rules (every day, every n days,
// every month, every year): the count only grows. It does not for a weekly rule, whose search
// looks at 15 days from the instant asked about.
class OccurrenceCache {
public:
    std::optional<Instant> next(const PlannedMessage& message, Instant after,
                                const Calendar& calendar);

    // Forgets the messages that are no longer in the list, once enough have gone.
    void prune(const QList<PlannedMessage>& messages);

private:
    struct Answer {
        Instant after;
        std::optional<Instant> next;
        bool valid = false;
    };
    struct Entry {
        Instant start;
        Repeat rule;
        // The two most recent answers: the tick's own question and the keep-awake check's.
        std::array<Answer, 2> answers;
        std::size_t newest = 0;
    };

    static bool answers(const Answer& answer, const Repeat& rule, Instant after);

    std::optional<Calendar> m_calendar;
    QHash<QUuid, Entry> m_entries;
};
