#pragma once

#include "model/PlannedMessage.h"

#include <QByteArray>
#include <QHash>
#include <QUuid>

// Each message's encoded form from the previous save, so that a save after an edit of one
// message encodes that one alone. A remembered form is reused only for a message that is an
// untouched copy of the one it was made from (Unchanged::same), which makes the bytes those a
// fresh encoding would give.
class EncodingCache {
public:
    // Starts one encoding of a plan of `messages` messages.
    void begin(qsizetype messages);
    // The form remembered for `message`, or null when it changed or was never encoded.
    const QByteArray* find(const PlannedMessage& message);
    void remember(const PlannedMessage& message, QByteArray bytes);
    // Ends the encoding of a plan of `messages` messages: forgets those it did not hold.
    void finish(qsizetype messages);

    // How many forms the last encoding reused; for tests and benchmarks.
    qsizetype reused() const { return m_reused; }
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        PlannedMessage message;
        QByteArray bytes;
        quint64 round = 0;
    };

    QHash<QUuid, Entry> m_entries;
    quint64 m_round = 0;
    qsizetype m_reused = 0;
};
