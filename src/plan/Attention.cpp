#include "plan/Attention.h"

#include "store/PlanStore.h"

#include <algorithm>

Attention::Attention(const PlanStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    connect(&store, &PlanStore::logChanged, this, &Attention::readLog);
    readLog();
}

void Attention::readLog()
{
    const QList<LogEntry>& log = m_store.log();
    // A log that shrank was replaced whole (another plan file): it is read afresh.
    if (log.size() < m_read) {
        m_read = 0;
        m_failures.clear();
    }
    // Entries are only appended: the new ones are enough.
    for (qsizetype at = m_read; at < log.size(); ++at) {
        const LogEntry& entry = log[at];
        // A message waiting in WhatsApp goes out by itself: flagging it would invite a second send.
        if (entry.ok || entry.waiting)
            m_failures.remove(entry.title);
        else
            m_failures.insert(entry.title, entry);
    }
    m_read = log.size();
    Q_EMIT changed();
}

const LogEntry* Attention::flag(const QString& title) const
{
    const auto failure = m_failures.constFind(title);
    if (failure == m_failures.cend() || m_acknowledged.contains(failure->id))
        return nullptr;
    return &*failure;
}

bool Attention::any(const QList<PlannedMessage>& messages) const
{
    if (m_failures.isEmpty())
        return false;
    return std::any_of(messages.cbegin(), messages.cend(),
                       [this](const PlannedMessage& m) { return flag(m.title) != nullptr; });
}

void Attention::acknowledge(const QString& title)
{
    const LogEntry* failure = flag(title);
    if (!failure)
        return;
    m_acknowledged.insert(failure->id);
    Q_EMIT changed();
}
