#include "store/EncodingCache.h"

#include "model/Unchanged.h"

void EncodingCache::begin(QByteArray& bytes, qsizetype messages)
{
    // The caller's array may share the previous output; writing into it would copy it.
    bytes = std::move(m_spare);
    m_spare = QByteArray();
    m_entries.reserve(size_t(messages));
    m_index.reserve(messages);
    ++m_round;
    m_reused = 0;
}

std::optional<QByteArrayView> EncodingCache::reuse(const PlannedMessage& message, qsizetype at)
{
    const auto found = m_index.constFind(message.id);
    if (found == m_index.cend())
        return std::nullopt;
    Entry& entry = m_entries[*found];
    // A second message with the same id finds the entry already pointing into the new output.
    if (entry.round == m_round || !Unchanged::same(entry.message, message))
        return std::nullopt;
    const QByteArrayView form(m_last.constData() + entry.at, entry.size);
    entry.at = at;
    entry.round = m_round;
    ++m_reused;
    return form;
}

void EncodingCache::remember(const PlannedMessage& message, qsizetype at, qsizetype size)
{
    Entry entry{message, at, size, m_round};
    if (const auto found = m_index.constFind(message.id); found != m_index.cend()) {
        m_entries[*found] = std::move(entry);
        return;
    }
    m_index.insert(message.id, m_entries.size());
    m_entries.push_back(std::move(entry));
}

void EncodingCache::finish(const QByteArray& bytes, qsizetype messages)
{
    m_spare = std::move(m_last);
    m_last = bytes;
    // Every entry was used in this round unless messages were deleted (or shared an id).
    if (m_index.size() <= messages)
        return;
    std::vector<Entry> kept;
    kept.reserve(size_t(messages));
    m_index.clear();
    for (Entry& entry : m_entries) {
        if (entry.round != m_round)
            continue;
        m_index.insert(entry.message.id, kept.size());
        kept.push_back(std::move(entry));
    }
    m_entries = std::move(kept);
}

void EncodingCache::forget()
{
    m_entries.clear();
    m_index.clear();
    m_last = QByteArray();
    m_spare = QByteArray();
}
