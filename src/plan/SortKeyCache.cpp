/*
 * Returns one key per message, in list order, reusing remembered keys where they still hold. Each
 * call first decides whether the whole cache is usable, then checks entry by entry, computes what
 * is missing and finally sweeps out old entries.
 */
#include "plan/SortKeyCache.h"

#include <QSet>

std::vector<MessageOrder::Key> SortKeyCache::keys(const QList<PlannedMessage>& messages,
                                                  Instant now, const Calendar& calendar)
{
    const std::string zone = calendar.zoneName();
    // If time moves back, an occurrence before the remembered one may be next again. This must run
    // before the two assignments below, because clear() resets both members.
    if ((m_latest && now < *m_latest) || zone != m_zone)
        clear();
    m_latest = now;
    m_zone = zone;
    m_computed = 0;
    m_entries.reserve(messages.size());

    std::vector<MessageOrder::Key> result;
    result.reserve(size_t(messages.size()));
    for (const PlannedMessage& message : messages) {
        auto found = m_entries.find(message.id);
        if (found != m_entries.end() && stillValid(*found, message, now)) {
            result.push_back(found->next);
            continue;
        }
        const MessageOrder::Key next = MessageOrder::key(message, now, calendar);
        // Overwrites an outdated entry under the same id, so a message never has two.
        m_entries.insert(message.id, Entry{message.start, message.rule, next});
        result.push_back(next);
        ++m_computed;
    }
    dropStale(messages);
    return result;
}

void SortKeyCache::clear()
{
    m_entries.clear();
    m_latest.reset();
    m_zone.clear();
}

bool SortKeyCache::stillValid(const Entry& entry, const PlannedMessage& message, Instant now) const
{
    // A key ahead of now stays the first occurrence after any later now before it; a message
    // without a further occurrence never gets one back.
    const bool ahead = !entry.next || *entry.next > now;
    return ahead && entry.start == message.start && entry.rule == message.rule;
}

void SortKeyCache::dropStale(const QList<PlannedMessage>& messages)
{
    // Deleted messages leave entries behind; sweep them once they outnumber the living.
    if (m_entries.size() <= 2 * messages.size() + 64)
        return;
    QSet<QUuid> living;
    living.reserve(messages.size());
    for (const PlannedMessage& message : messages)
        living.insert(message.id);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (living.contains(it.key()))
            ++it;
        else
            it = m_entries.erase(it);
    }
}
