/*
 * Works out the order, grouping and wording of the message rows. A message's key is its next
 * occurrence, and the sorting functions return positions into the caller's list instead of moving
 * messages. Grouped order compares a Place for each message, while plain order compares the keys
 * alone.
 */
#include "plan/MessageOrder.h"

#include "model/DisplayText.h"
#include "scheduler/Planner.h"

#include <algorithm>
#include <numeric>
#include <QCoreApplication>

namespace MessageOrder {

Key key(const PlannedMessage& message, Instant now, const Calendar& calendar)
{
    return message.next(now, calendar);
}

std::vector<qsizetype> sorted(const std::vector<Key>& keys)
{
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    const auto at = [&keys](qsizetype i) {
        // A missing key counts as the distant future, so it sorts last: for none, 9:00, 8:00, 9:00
        // the order is 2, 1, 3, 0.
        return keys[size_t(i)].value_or(Instant::distantFuture());
    };
    std::stable_sort(order.begin(), order.end(),
                     [&at](qsizetype a, qsizetype b) { return at(a) < at(b); });
    return order;
}

std::vector<qsizetype> sorted(const QList<PlannedMessage>& messages, Instant now,
                              const Calendar& calendar)
{
    std::vector<Key> keys;
    keys.reserve(size_t(messages.size()));
    for (const PlannedMessage& message : messages)
        keys.push_back(key(message, now, calendar));
    return sorted(keys);
}

Group group(const PlannedMessage& message, Key next)
{
    // Paused is tested before the key, so a paused message without a further occurrence is still
    // in the paused group.
    if (message.paused)
        return Group::paused;
    return next ? Group::nextUp : Group::finished;
}

QString groupTitle(Group group)
{
    switch (group) {
    case Group::nextUp:
        return QCoreApplication::translate("MessageOrder", "Next up");
    case Group::paused:
        return QCoreApplication::translate("MessageOrder", "Paused");
    case Group::finished:
        break;
    }
    return QCoreApplication::translate("MessageOrder", "Finished");
}

Place place(const PlannedMessage& message, Key next, qsizetype position)
{
    // Place compares its members in the order they are declared: the group, then the time, then
    // the store position. The order of the Group enumerators is therefore the order of the groups
    // on screen.
    return Place{group(message, next), next.value_or(Instant::distantFuture()), position};
}

std::vector<qsizetype> grouped(const QList<PlannedMessage>& messages, const std::vector<Key>& keys)
{
    std::vector<Place> places;
    places.reserve(keys.size());
    for (qsizetype i = 0; i < messages.size(); ++i)
        places.push_back(place(messages[i], keys[size_t(i)], i));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Places are all different (positions are), so a plain sort is stable.
    std::sort(order.begin(), order.end(), [&places](qsizetype a, qsizetype b) {
        return places[size_t(a)] < places[size_t(b)];
    });
    return order;
}

QString title(const PlannedMessage& message)
{
    return message.title.isEmpty() ? QCoreApplication::translate("MessageOrder", "Untitled")
                                   : message.title;
}

QString sub(const PlannedMessage& message, Key next)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    QString text;
    // Paused is only a prefix, so a paused one-off with nothing left reads "Paused · Finished ·
    // Once".
    if (message.paused)
        text += QCoreApplication::translate("MessageOrder", "Paused") + separator;
    text +=
        next ? QCoreApplication::translate("MessageOrder", "Next: %1").arg(DisplayText::df(*next))
             : QCoreApplication::translate("MessageOrder", "Finished");
    return text + separator + message.rule.label();
}

} // namespace MessageOrder
