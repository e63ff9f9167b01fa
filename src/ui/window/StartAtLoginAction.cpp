/*
 * Makes one checkable menu entry whose tick is a copy of what the desktop reports, never a state
 * of its own. The tick is read at creation, before each showing of the parent menu and after each
 * toggle.
 */
#include "ui/window/StartAtLoginAction.h"

#include "platform/Desktop.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

namespace StartAtLoginAction {

// The action keeps the desktop pointer in its slots, so the desktop must live as long as the
// action.
QAction* make(Desktop* desktop, QObject* parent)
{
    auto* action =
        new QAction(QCoreApplication::translate("StartAtLoginAction", "Start at Login"), parent);
    action->setObjectName(QStringLiteral("startAtLoginAction"));
    action->setCheckable(true);
    action->setEnabled(desktop != nullptr);
    if (!desktop)
        return action;
    action->setChecked(desktop->startsAtLogin());
    // Another window's menu, or the user, may have changed it since.
    if (auto* menu = qobject_cast<QMenu*>(parent)) {
        QObject::connect(menu, &QMenu::aboutToShow, action, [action, desktop] {
            // setChecked() emits toggled when the tick changes; unblocked, a mere reading would
            // call setStartAtLogin().
            const QSignalBlocker quiet(action);
            action->setChecked(desktop->startsAtLogin());
        });
    }
    QObject::connect(action, &QAction::toggled, action, [action, desktop](bool start) {
        // An empty optional means success; otherwise it holds the reason, shown once the tick is
        // back to the real state.
        const std::optional<QString> problem = desktop->setStartAtLogin(start);
        // The tick shows what is true, whatever was asked.
        const QSignalBlocker quiet(action);
        action->setChecked(desktop->startsAtLogin());
        if (problem) {
            QMessageBox::warning(
                qobject_cast<QWidget*>(action->parent()),
                QCoreApplication::translate("StartAtLoginAction", "Start at Login"),
                QCoreApplication::translate("StartAtLoginAction", "This could not be changed: %1")
                    .arg(*problem));
        }
    });
    return action;
}

} // namespace StartAtLoginAction
