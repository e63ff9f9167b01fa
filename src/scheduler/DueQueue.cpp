/*
 * Queues due occurrences in two first-in, first-out lanes; add() and take() change a lane and the
 * shared id set together.
 */
#include "scheduler/DueQueue.h"

#include "model/Channel.h"

DueQueue::Lane DueQueue::laneOf(const PlannedMessage& message)
{
    return Channels::isWhatsApp(message.channel) ? Lane::whatsApp : Lane::handOver;
}

void DueQueue::add(const PlannedMessage& message, Instant when)
{
    // One item per message: a second occurrence is ignored until take() removes the first.
    if (contains(message.id))
        return;
    lane(laneOf(message)).push_back(Item{message.id, when, message.start, message.rule});
    m_ids.insert(message.id);
}

std::optional<DueQueue::Item> DueQueue::take(Lane which)
{
    std::deque<Item>& items = lane(which);
    if (items.empty())
        return std::nullopt;
    Item item = std::move(items.front());
    items.pop_front();
    m_ids.remove(item.id);
    return item;
}
