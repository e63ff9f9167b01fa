#include "store/EncodingCache.h"

#include "model/Unchanged.h"

void EncodingCache::begin(qsizetype messages)
{
    m_entries.reserve(messages);
    ++m_round;
    m_reused = 0;
}

const QByteArray* EncodingCache::find(const PlannedMessage& message)
{
    const auto found = m_entries.find(message.id);
    if (found == m_entries.end() || !Unchanged::same(found->message, message))
        return nullptr;
    found->round = m_round;
    ++m_reused;
    return &found->bytes;
}

void EncodingCache::remember(const PlannedMessage& message, QByteArray bytes)
{
    m_entries.insert(message.id, Entry{message, std::move(bytes), m_round});
}

void EncodingCache::finish(qsizetype messages)
{
    // Every entry was used in this round unless messages were deleted (or shared an id).
    if (m_entries.size() <= messages)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->round == m_round)
            ++it;
        else
            it = m_entries.erase(it);
    }
}
