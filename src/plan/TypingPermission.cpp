/*
 * Tracks whether the desktop lets the program type for the user, and asks for that consent when
 * needed. The platform holds the actual answer; this object adds only the state of a request in
 * progress. Changes to the plan or the log are passed on as changed(), upon which listeners read
 * the state again.
 */
#include "plan/TypingPermission.h"

#include "model/Channel.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"

#include <algorithm>

namespace {

Accessibility* accessibilityOf(const Planner& planner)
{
    return planner.platform().accessibility;
}

bool toGroup(const PlannedMessage& message)
{
    return std::any_of(message.recipients.begin(), message.recipients.end(),
                       [](const Recipient& recipient) { return recipient.isGroup; });
}

// Not paused, and with an occurrence left: a one-off already sent has none.
bool stillPlanned(const PlannedMessage& message)
{
    // A sent message with a repeating rule still counts; a sent one-off does not.
    return !message.paused && (!message.lastSent || message.rule != Repeat::never());
}

} // namespace

TypingPermission& TypingPermission::of(Planner& planner)
{
    if (auto* found = planner.findChild<TypingPermission*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    // The constructor makes the planner its parent, so the next call finds this same object and
    // the planner deletes it.
    return *new TypingPermission(planner);
}

TypingPermission::TypingPermission(Planner& planner) : QObject(&planner), m_planner(planner)
{
    connect(&planner.store(), &PlanStore::messagesChanged, this, &TypingPermission::changed);
    // A send may find the desktop's session gone (revoked, the desktop restarted).
    connect(&planner.store(), &PlanStore::logChanged, this, &TypingPermission::changed);
}

TypingConsent TypingPermission::state() const
{
    if (m_asking)
        return TypingConsent::asking;
    Accessibility* accessibility = accessibilityOf(m_planner);
    // A platform without an accessibility object needs no consent.
    return accessibility ? accessibility->typingConsent() : TypingConsent::notNeeded;
}

bool TypingPermission::groupsPlanned() const
{
    const QList<PlannedMessage>& messages = m_planner.store().messages();
    return std::any_of(messages.begin(), messages.end(), [](const PlannedMessage& message) {
        return Channels::isWhatsApp(message.channel) && toGroup(message) && stillPlanned(message);
    });
}

bool TypingPermission::wanted() const
{
    return asked() && state() != TypingConsent::allowed && groupsPlanned();
}

void TypingPermission::ask()
{
    Accessibility* accessibility = accessibilityOf(m_planner);
    if (!accessibility || m_asking || !asked())
        return;
    // Set before the signal and the request, so listeners already see `asking` and a second ask()
    // returns early.
    m_asking = true;
    Q_EMIT changed();
    // The callback ignores the answer it is given, because state() reads the consent from the
    // platform once `m_asking` is false.
    accessibility->allowTyping(this, [this](TypingConsent) {
        m_asking = false;
        Q_EMIT changed();
    });
}

void TypingPermission::restore()
{
    Accessibility* accessibility = accessibilityOf(m_planner);
    // Asks only where the platform remembers an earlier consent.
    if (accessibility && asked() && accessibility->typingRemembered())
        ask();
}
