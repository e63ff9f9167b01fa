#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"
#include "model/Repeat.h"

#include <deque>
#include <optional>
#include <QSet>
#include <QUuid>

// The occurrences the planner found due in time and has not delivered yet, in the order they
// were found, in two lanes: WhatsApp jobs, which the worker runs one after another, and
// hand-overs, which are paced so that the user can press Send in each. An occurrence waits here
// as long as it has to and is never counted missed for that wait.
//
// Held in memory only and claimed only when delivered: an occurrence the app quits with was
// never claimed, and the next start finds it again (missed by then, if it is late).
class DueQueue {
public:
    enum class Lane { whatsApp, handOver };

    struct Item {
        QUuid id;
        Instant when;
        // The message's start and rule when it was found: once the user changes either, the
        // occurrence is no longer one they asked for.
        Instant start;
        Repeat rule;
    };

    static Lane laneOf(const PlannedMessage& message);

    bool contains(const QUuid& id) const { return m_ids.contains(id); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    void add(const PlannedMessage& message, Instant when);
    // The lane's first item, taken out of the queue.
    std::optional<Item> take(Lane lane);

private:
    std::deque<Item>& lane(Lane lane) { return lane == Lane::whatsApp ? m_whatsApp : m_handOvers; }

    std::deque<Item> m_whatsApp;
    std::deque<Item> m_handOvers;
    QSet<QUuid> m_ids;
};
