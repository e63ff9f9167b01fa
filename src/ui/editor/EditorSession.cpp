#include "ui/editor/EditorSession.h"

#include "plan/EditorRules.h"
#include "platform/Clock.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"

#include <algorithm>

EditorSession::EditorSession(Planner& planner) : m_planner(planner), m_store(planner.store()) {}

void EditorSession::open(const QUuid& id, bool isNew)
{
    m_id = id;
    m_isNew = isNew;
}

const PlannedMessage* EditorSession::message() const
{
    const QList<PlannedMessage>& messages = m_store.messages();
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [this](const PlannedMessage& m) { return m.id == m_id; });
    return found == messages.cend() ? nullptr : &*found;
}

Instant EditorSession::now() const
{
    Clock* clock = m_planner.platform().clock;
    return (clock ? *clock : SystemClock::shared()).now();
}

void EditorSession::edit(const std::function<void(PlannedMessage&)>& change)
{
    const PlannedMessage* current = message();
    if (!current)
        return;
    PlannedMessage changed = *current;
    change(changed);
    if (changed == *current)
        return;
    QList<PlannedMessage> messages = m_store.messages();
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
    const PlannedMessage* current = message();
    if (!current || !EditorRules::canSave(*current))
        return false;
    edit([&](PlannedMessage& m) { m.rule = rule; });
    if (m_isNew)
        edit([](PlannedMessage& m) { m.paused = false; });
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
