/*
 * Edits the plan's message list by copying it from the store, changing the copy and assigning it
 * back inside PlanUndo::perform, which names the undo step. The assignment runs before perform
 * returns, so the lambdas may capture the local list by reference and move it. Commands that find
 * nothing to change return without assigning, so they leave no undo step.
 */
#include "plan/MessageCommands.h"

#include "model/Calendar.h"
#include "model/PlannedMessage.h"
#include "plan/MessageOrder.h"
#include "plan/PlanUndo.h"
#include "store/PlanStore.h"

#include <algorithm>
#include <QSet>

namespace {

constexpr double addLeadSeconds = 600;

// The next whole minute at or after `instant` on the user's calendar.
std::optional<Instant> wholeMinute(Instant instant)
{
    const auto wall = Calendar::current().wallTime(instant);
    if (!wall)
        return std::nullopt;
    if (wall->second == 0 && wall->fraction == 0)
        return instant;
    // Adds what is left of the minute: 12:10:20.5 gains 39.5 seconds and becomes 12:11:00.
    return instant + (60.0 - wall->second - wall->fraction);
}

} // namespace

QUuid MessageCommands::add(Instant now)
{
    PlannedMessage message;
    message.title = tr("New message");
    message.channel = Channel::whatsapp;
    message.recipients = {Recipient{}};
    // Falls back to `now` itself when the calendar cannot place the instant.
    message.start = wholeMinute(now + addLeadSeconds).value_or(now);
    message.rule = Repeat::never();
    message.paused = true;
    QList<PlannedMessage> messages = m_store.messages();
    messages.append(message);
    m_undo.perform(tr("New Message"), [&] { m_store.setMessages(std::move(messages)); });
    return message.id;
}

std::optional<QUuid> MessageCommands::duplicate(const QUuid& id)
{
    QList<PlannedMessage> messages = m_store.messages();
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [&](const PlannedMessage& m) { return m.id == id; });
    if (found == messages.cend())
        return std::nullopt;
    PlannedMessage copy = *found;
    copy.id = QUuid::createUuid();
    copy.title = tr("%1 (copy)").arg(copy.title);
    // The copy has sent nothing yet; with the original's lastSent, a one-off would count as
    // already done.
    copy.lastSent.reset();
    copy.paused = true;
    messages.append(copy);
    m_undo.perform(tr("Duplicate"), [&] { m_store.setMessages(std::move(messages)); });
    return copy.id;
}

bool MessageCommands::setPaused(const QList<QUuid>& ids, bool paused)
{
    const QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    QList<PlannedMessage> messages = m_store.messages();
    bool changed = false;
    for (PlannedMessage& m : messages) {
        // Messages already in the wanted state do not count as a change, and ids that match no
        // message are ignored.
        if (wanted.contains(m.id) && m.paused != paused) {
            m.paused = paused;
            changed = true;
        }
    }
    if (changed) {
        m_undo.perform(paused ? tr("Pause") : tr("Resume"),
                       [&] { m_store.setMessages(std::move(messages)); });
    }
    return changed;
}

QStringList MessageCommands::remove(const QList<QUuid>& ids)
{
    const QSet<QUuid> gone(ids.cbegin(), ids.cend());
    QList<PlannedMessage> messages = m_store.messages();
    QStringList titles;
    messages.removeIf([&](const PlannedMessage& m) {
        if (!gone.contains(m.id))
            return false;
        // Collected in store order while the messages are still there; simplified() turns line
        // breaks into spaces, which keeps each title on one line.
        titles.append(MessageOrder::title(m).simplified());
        return true;
    });
    // Every removed message adds a title, "Untitled" if it has none, so an empty list means
    // nothing was removed.
    if (!titles.isEmpty())
        m_undo.perform(tr("Delete"), [&] { m_store.setMessages(std::move(messages)); });
    return titles;
}
