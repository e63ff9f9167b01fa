/*
 * Answers repeated next-occurrence questions from two kept answers per message. A question first
 * drops what a changed zone, start or rule made stale, then tries both answers, and only then
 * searches and stores the result. Pruning bounds the table as messages are deleted.
 */
#include "scheduler/OccurrenceCache.h"

#include <QSet>

bool OccurrenceCache::answers(const Answer& answer, const Repeat& rule, Instant after)
{
    // For an earlier instant, an occurrence could lie before the stored one and would be skipped.
    if (!answer.valid || after < answer.after)
        return false;
    if (after == answer.after)
        return true;
    // Asked at 10:00 with 12:00 found, 11:00 reuses it; 12:00 itself needs a new search.
    switch (rule.kind()) {
    case Repeat::Kind::daily:
    case Repeat::Kind::everyDays:
    case Repeat::Kind::monthly:
    case Repeat::Kind::yearly:
        return !answer.next || after < *answer.next;
    case Repeat::Kind::weekly:
        return answer.next && after < *answer.next;
    case Repeat::Kind::never:
        break;
    }
    return false;
}

std::optional<Instant> OccurrenceCache::next(const PlannedMessage& message, Instant after,
                                             const Calendar& calendar)
{
    // Before the start the answer is the start; no search, nothing to keep.
    if (after < message.start || message.rule.kind() == Repeat::Kind::never)
        return message.next(after, calendar);
    if (!m_calendar || !m_calendar->sameZone(calendar)) {
        m_entries.clear();
        m_calendar = calendar;
    }

    Entry& entry = m_entries[message.id];
    if (entry.start != message.start || !(entry.rule == message.rule))
        entry = Entry{message.start, message.rule, {}, 0};
    for (std::size_t i = 0; i < entry.answers.size(); ++i) {
        if (answers(entry.answers[i], entry.rule, after)) {
            entry.newest = i;
            return entry.answers[i].next;
        }
    }
    const auto found = message.next(after, calendar);
    // Overwrites the slot not used last: after a hit on slot 0, a miss fills slot 1.
    entry.newest = 1 - entry.newest;
    entry.answers[entry.newest] = Answer{after, found, true};
    return found;
}

void OccurrenceCache::prune(const QList<PlannedMessage>& messages)
{
    // With 100 messages, the sweep waits until more than 264 entries exist.
    if (m_entries.size() <= 2 * messages.size() + 64)
        return;
    QSet<QUuid> present;
    present.reserve(messages.size());
    for (const PlannedMessage& message : messages)
        present.insert(message.id);
    m_entries.removeIf([&present](const auto& item) { return !present.contains(item.key()); });
}
