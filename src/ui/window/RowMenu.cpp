#include "ui/window/RowMenu.h"

#include "plan/EditorRules.h"
#include "platform/Clock.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/window/WindowActions.h"

#include <algorithm>
#include <QAction>
#include <QMenu>

namespace {

const PlannedMessage* find(const Planner& planner, const QUuid& id)
{
    const auto& messages = planner.store().messages();
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [&](const PlannedMessage& m) { return m.id == id; });
    return found == messages.cend() ? nullptr : &*found;
}

} // namespace

void RowMenu::exec(const QList<QUuid>& ids, const WindowActions& actions, Planner& planner,
                   QWidget* parent, const QPoint& at)
{
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("rowMenu"));
    const PlannedMessage* one = ids.size() == 1 ? find(planner, ids.constFirst()) : nullptr;
    if (one) {
        menu.addAction(actions.duplicate);
        menu.addAction(one->paused ? actions.resume : actions.pause);
        QAction* send = menu.addAction(tr("Send now"), parent,
                                       [&planner, id = one->id] { sendNow(planner, id); });
        send->setEnabled(EditorRules::canSend(*one, planner.busy()));
    } else {
        menu.addActions({actions.pause, actions.resume});
    }
    menu.addSeparator();
    menu.addAction(actions.remove);
    menu.exec(at);
}

void RowMenu::sendNow(Planner& planner, const QUuid& id)
{
    // Checked again when chosen: a send may have begun, or the message changed, while the menu
    // was open, and a second WhatsApp job would take over the first one's bookkeeping.
    const PlannedMessage* found = find(planner, id);
    if (!found || !EditorRules::canSend(*found, planner.busy()))
        return;
    // A copy: sending may assign the store, which would pull the element from under us.
    const PlannedMessage message = *found;
    Clock* clock = planner.platform().clock;
    planner.send(message, (clock ? *clock : SystemClock::shared()).now());
}
