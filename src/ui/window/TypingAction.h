#pragma once

#include "platform/Accessibility.h"

#include <QString>

class QMenuBar;
class QMenu;
class TypingPermission;

// Where the window asks for the desktop's consent to type group messages (Wayland): the
// WhatsApp menu's "Allow Typing for Group Messages" and the line under it that says the state.
namespace TypingAction {

// The WhatsApp menu, added to `bar` before `before` (none: at the end); none where the desktop
// asks no consent.
QMenu* addMenu(QMenuBar* bar, TypingPermission& permission, QMenu* before = nullptr);
// "Allow Typing for Group Messages".
QString allowText();
// The state in a few words, for the menu ("Typing: allowed").
QString shortState(TypingConsent consent);
// The state in a sentence, with when the desktop asks again.
QString state(TypingConsent consent);

} // namespace TypingAction
