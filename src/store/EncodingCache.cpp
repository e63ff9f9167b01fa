#include "store/EncodingCache.h"

#include "model/Unchanged.h"

void EncodingCache::begin(QByteArray& bytes, qsizetype messages)
{
    // The caller's array may share the previous output; writing into it would copy it.
    bytes = std::move(m_spare);
    m_spare = QByteArray();
    m_entries.reserve(messages);
    ++m_round;
    m_reused = 0;
}

std::optional<QByteArrayView> EncodingCache::reuse(const PlannedMessage& message, qsizetype at)
{
    const auto found = m_entries.find(message.id);
    if (found == m_entries.end() || !Unchanged::same(found->message, message))
        return std::nullopt;
    // A second message with the same id: the entry already points into the new output.
    if (found->round == m_round)
        return std::nullopt;
    const QByteArrayView form(m_last.constData() + found->at, found->size);
    found->at = at;
    found->round = m_round;
    ++m_reused;
    return form;
}

void EncodingCache::remember(const PlannedMessage& message, qsizetype at, qsizetype size)
{
    m_entries.insert(message.id, Entry{message, at, size, m_round});
}

void EncodingCache::finish(const QByteArray& bytes, qsizetype messages)
{
    m_spare = std::move(m_last);
    m_last = bytes;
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

void EncodingCache::forget()
{
    m_entries.clear();
    m_last = QByteArray();
    m_spare = QByteArray();
}
