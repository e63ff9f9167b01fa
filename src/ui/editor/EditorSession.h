#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"
#include "model/Repeat.h"

#include <functional>
#include <QUuid>

class Planner;
class PlanStore;

// The editing of one planned message, apart from the form that shows it. Every change is one
// assignment of the store's message list, which saves the plan at once; there is no working
// copy. A new message stays paused until it is saved.
class EditorSession {
public:
    explicit EditorSession(Planner& planner);

    // Edits the message with this id from now on.
    void open(const QUuid& id, bool isNew);
    const QUuid& id() const { return m_id; }
    bool isNew() const { return m_isNew; }
    // The message as the store holds it; null once it is gone.
    const PlannedMessage* message() const;
    Instant now() const;

    // Applies a change to the message; nothing is assigned when it changes nothing.
    void edit(const std::function<void(PlannedMessage&)>& change);
    void editRecipient(const QUuid& id, const std::function<void(Recipient&)>& change);
    // Stores the rule and switches a new message on; false when the message cannot be saved.
    bool save(const Repeat& rule);
    // Delivers the message at once, without changing its plan, when it can be sent now.
    void sendNow();

private:
    Planner& m_planner;
    PlanStore& m_store;
    QUuid m_id;
    bool m_isNew = false;
};
