/*
 * Edits one message of the plan store, looked up by id whenever it is needed, so edits, saves and
 * sends do nothing once it is gone. An edit runs on the message with any held start and rule laid
 * over it, and the result is assigned to the store, except for a start and rule that would make it
 * due. Saving merges what is held and clears it. The id set by open is what the other calls work
 * on.
 */
#include "ui/editor/EditorSession.h"

#include "model/Calendar.h"
#include "plan/EditorRules.h"
#include "platform/Clock.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"

#include <algorithm>

EditorSession::EditorSession(Planner& planner) : m_planner(planner), m_store(planner.store()) {}

void EditorSession::open(const QUuid& id, bool isNew)
{
    // Opening the same message again keeps its held start and rule.
    if (id != m_id)
        m_held.reset();
    m_id = id;
    m_isNew = isNew;
}

// Points into the store's own list, so the pointer must not be used after an assignment.
const PlannedMessage* EditorSession::message() const
{
    const QList<PlannedMessage>& messages = m_store.messages();
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [this](const PlannedMessage& m) { return m.id == m_id; });
    return found == messages.cend() ? nullptr : &*found;
}

std::optional<PlannedMessage> EditorSession::shown() const
{
    const PlannedMessage* current = message();
    return current ? std::optional(withHeld(*current)) : std::nullopt;
}

PlannedMessage EditorSession::withHeld(PlannedMessage message) const
{
    if (m_held) {
        message.start = m_held->start;
        message.rule = m_held->rule;
    }
    return message;
}

Instant EditorSession::now() const
{
    Clock* clock = m_planner.platform().clock;
    return (clock ? *clock : SystemClock::shared()).now();
}

bool EditorSession::edit(const std::function<void(PlannedMessage&)>& change)
{
    const PlannedMessage* current = message();
    if (!current)
        return false;
    // Held values come back in before the change runs: renaming a recipient while a start is held
    // judges that start again instead of losing it.
    PlannedMessage changed = withHeld(*current);
    change(changed);
    m_held.reset();
    // The other fields of the change go to the plan at once; the start and rule wait.
    if (EditorRules::makesDue(*current, changed, now(), Calendar::current())) {
        m_held = Held{changed.start, changed.rule};
        changed.start = current->start;
        changed.rule = current->rule;
    }
    // If only the start or rule changed and both were held, nothing differs from the plan: the
    // result is false, though shown() has changed.
    if (changed == *current)
        return false;
    assign(std::move(changed));
    return true;
}

void EditorSession::assign(PlannedMessage changed)
{
    const PlannedMessage* current = message();
    QList<PlannedMessage> messages = m_store.messages();
    // The pointer's distance from the start of the store's list is the index into the copy;
    // current must not be null here.
    messages[current - m_store.messages().constData()] = std::move(changed);
    m_store.setMessages(std::move(messages));
}

void EditorSession::editRecipient(const QUuid& id, const std::function<void(Recipient&)>& change)
{
    edit([&](PlannedMessage& m) {
        for (Recipient& recipient : m.recipients) {
            if (recipient.id == id)
                change(recipient);
        }
    });
}

bool EditorSession::save(const Repeat& rule)
{
    std::optional<PlannedMessage> saved = shown();
    if (!saved || !EditorRules::canSave(*saved))
        return false;
    // Save is the deliberate act: what was held goes to the plan, due at once or not.
    m_held.reset();
    saved->rule = rule;
    if (m_isNew)
        saved->paused = false;
    // Compared with the stored message, not the shown one, so a value that was only held counts as
    // a change.
    if (*saved != *message())
        assign(std::move(*saved));
    return true;
}

void EditorSession::sendNow()
{
    const PlannedMessage* current = message();
    if (!current || !EditorRules::canSend(*current, m_planner.busy()))
        return;
    // A copy: sending may assign the store, which would pull the element from under us.
    const PlannedMessage message = *current;
    m_planner.send(message, now());
}
