/*
 * Puts the desktop's consent to typing into words and into a menu. shortState() and state() turn a
 * consent value into a short line or a full explanation, and addTo() makes a command that asks
 * plus a line that reports. Both entries are brought up to date by refresh(), once when they are
 * made and then at each change of the permission.
 */
#include "ui/window/TypingAction.h"

#include "plan/TypingPermission.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace TypingAction {

namespace {

// Asking makes no sense while a yes is held or the dialog is open, so those two states disable the
// command. After a refusal it is enabled, so the user can ask again.
void refresh(QAction* allow, QAction* shown, const TypingPermission& permission)
{
    const TypingConsent consent = permission.state();
    allow->setEnabled(consent != TypingConsent::allowed && consent != TypingConsent::asking);
    shown->setText(shortState(consent));
    shown->setToolTip(state(consent));
    allow->setToolTip(state(consent));
}

} // namespace

QString allowText()
{
    return QCoreApplication::translate("TypingAction", "Allow Typing for Group Messages");
}

// notNeeded reads the same as allowed, since typing works in both.
QString shortState(TypingConsent consent)
{
    switch (consent) {
    case TypingConsent::notNeeded:
    case TypingConsent::allowed:
        return QCoreApplication::translate("TypingAction", "Typing: allowed while the app runs");
    case TypingConsent::notYet:
        return QCoreApplication::translate("TypingAction", "Typing: not allowed yet");
    case TypingConsent::asking:
        return QCoreApplication::translate("TypingAction", "Typing: the desktop is asking");
    case TypingConsent::refused:
        return QCoreApplication::translate("TypingAction", "Typing: refused");
    }
    // The switch has no default, so a compiler that warns about switches can point out a new
    // consent value left out here. Such a value would give an empty string.
    return {};
}

QString state(TypingConsent consent)
{
    switch (consent) {
    case TypingConsent::notNeeded:
    case TypingConsent::allowed:
        return QCoreApplication::translate(
            "TypingAction",
            "Typing for group messages is allowed while the app runs. The desktop may ask "
            "again after you log in or restart the app.");
    case TypingConsent::notYet:
        return QCoreApplication::translate(
            "TypingAction",
            "A group message's text is typed as keys, and on Wayland the desktop may ask you "
            "first. Allow it now, while you are here: a group message due while nobody "
            "answers is not sent. The desktop may ask again after each login.");
    case TypingConsent::asking:
        return QCoreApplication::translate(
            "TypingAction",
            "The desktop is asking whether the app may type: answer its dialog (it may be "
            "behind this window).");
    case TypingConsent::refused:
        return QCoreApplication::translate(
            "TypingAction",
            "Typing was refused or not answered, so group messages are not sent. Allow it "
            "to be asked again.");
    }
    return {};
}

// Where the desktop asks no consent, the menu is left untouched, without even the separator. The
// permission is captured by reference, so it must outlive the menu.
bool addTo(QMenu* menu, TypingPermission& permission)
{
    if (!permission.asked())
        return false;
    menu->addSeparator();
    QAction* allow = menu->addAction(allowText());
    allow->setObjectName(QStringLiteral("allowTypingAction"));
    QAction* shown = menu->addAction(QString());
    shown->setObjectName(QStringLiteral("typingStateAction"));
    // A disabled entry cannot be chosen, so it serves as a line of text.
    shown->setEnabled(false);
    QObject::connect(allow, &QAction::triggered, &permission, [&permission] { permission.ask(); });
    // With the menu as context the connection ends with it, so the captured actions, which the
    // menu owns, are not used afterwards.
    QObject::connect(&permission, &TypingPermission::changed, menu,
                     [allow, shown, &permission] { refresh(allow, shown, permission); });
    // The state line was added with no text and gets its first words here.
    refresh(allow, shown, permission);
    return true;
}

} // namespace TypingAction
