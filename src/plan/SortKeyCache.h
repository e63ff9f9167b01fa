#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"
#include "plan/MessageOrder.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QUuid>
#include <string>
#include <vector>

// Remembers each message's next occurrence so that an edit of one message does not recompute
// all of them. A remembered key is used only while it must still be the answer: the message's
// start and rule are unchanged, the key still lies ahead of now, time has not gone backwards and
// the calendar's zone is the same. Keys that are used are therefore equal to fresh ones.
class SortKeyCache {
public:
    std::vector<MessageOrder::Key> keys(const QList<PlannedMessage>& messages, Instant now,
                                        const Calendar& calendar);
    // Forgets everything, so the next call computes every key afresh.
    void clear();

    // How many keys the last call computed; for tests and benchmarks.
    qsizetype computed() const { return m_computed; }

private:
    struct Entry {
        Instant start;
        Repeat rule;
        MessageOrder::Key next;
    };

    bool stillValid(const Entry& entry, const PlannedMessage& message, Instant now) const;
    void dropStale(const QList<PlannedMessage>& messages);

    QHash<QUuid, Entry> m_entries;
    std::optional<Instant> m_latest;
    std::string m_zone;
    qsizetype m_computed = 0;
};
