#pragma once

#include "model/PlannedMessage.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QUuid>
#include <vector>

// Each message's encoded form from the previous save, so that a save after an edit of one
// message encodes that one alone. A remembered form is reused only for a message that is an
// untouched copy of the one it was made from (Unchanged::same), which makes the bytes those a
// fresh encoding would give. The forms are read where the previous save wrote them: the cache
// keeps that output and hands the encoding the one before it to write into, so no form is
// copied twice and neither buffer is allocated again.
class EncodingCache {
public:
    // Starts one encoding of a plan of `messages` messages into `bytes`, which gets a buffer
    // of its own.
    void begin(QByteArray& bytes, qsizetype messages);
    // The form remembered for `message`, which the encoding copies to `at` in its output; none
    // when it changed or was never encoded.
    std::optional<QByteArrayView> reuse(const PlannedMessage& message, qsizetype at);
    // `message` was encoded afresh into the `size` bytes at `at` of the output.
    void remember(const PlannedMessage& message, qsizetype at, qsizetype size);
    // Ends an encoding that wrote `bytes`: forgets the forms of messages it did not hold.
    void finish(const QByteArray& bytes, qsizetype messages);
    // Ends an encoding that failed: everything is encoded afresh next time.
    void forget();

    // How many forms the last encoding reused; for tests and benchmarks.
    qsizetype reused() const { return m_reused; }
    qsizetype size() const { return m_index.size(); }

private:
    struct Entry {
        PlannedMessage message;
        qsizetype at = 0;
        qsizetype size = 0;
        quint64 round = 0;
    };

    // The entries in a vector that gets its room up front, found through a small index: a hash
    // of whole entries would move each of them as it grows.
    std::vector<Entry> m_entries;
    QHash<QUuid, size_t> m_index;
    // The previous output, where the entries' forms are; and the one before it, to write into.
    QByteArray m_last;
    QByteArray m_spare;
    quint64 m_round = 0;
    qsizetype m_reused = 0;
};
