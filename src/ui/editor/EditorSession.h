#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"
#include "model/Repeat.h"

#include <functional>
#include <optional>
#include <QUuid>

class Planner;
class PlanStore;

// The editing of one planned message, apart from the form that shows it. Every change is one
// assignment of the store's message list, which saves the plan at once; there is no working
// copy. A new message stays paused until it is saved. The one exception: a start or rule that
// would make an active message go out at once (EditorRules::makesDue) is held here, shown by the
// form, and given to the plan only by Save; another message or a closed editor drops it.
class EditorSession {
public:
    explicit EditorSession(Planner& planner);

    // Edits the message with this id from now on.
    void open(const QUuid& id, bool isNew);
    const QUuid& id() const { return m_id; }
    bool isNew() const { return m_isNew; }
    // The message as the store holds it; null once it is gone.
    const PlannedMessage* message() const;
    // The message as the form shows it: the store's, with the held start and rule.
    std::optional<PlannedMessage> shown() const;
    bool holds() const { return m_held.has_value(); }
    Instant now() const;

    // Applies a change to the message as shown; nothing is assigned when it changes nothing.
    // True when the plan was assigned (the store then tells the form).
    bool edit(const std::function<void(PlannedMessage&)>& change);
    void editRecipient(const QUuid& id, const std::function<void(Recipient&)>& change);
    // Stores the rule and what is held, and switches a new message on; false when the message
    // cannot be saved.
    bool save(const Repeat& rule);
    // Delivers the message at once, without changing its plan, when it can be sent now.
    void sendNow();

private:
    struct Held {
        Instant start;
        Repeat rule;
    };
    PlannedMessage withHeld(PlannedMessage message) const;
    void assign(PlannedMessage changed);

    Planner& m_planner;
    PlanStore& m_store;
    QUuid m_id;
    bool m_isNew = false;
    std::optional<Held> m_held;
};
