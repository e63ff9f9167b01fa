#pragma once

#include "platform/Accessibility.h"

#include <QString>

class QMenu;
class TypingPermission;

// Where the window asks for the desktop's consent to type group messages (Wayland): the
// WhatsApp menu's "Allow Typing for Group Messages" and the line under it that says the state.
namespace TypingAction {

// Adds the two to the WhatsApp menu where the desktop asks consent; false where it asks none.
bool addTo(QMenu* menu, TypingPermission& permission);
// "Allow Typing for Group Messages".
QString allowText();
// The state in a few words, for the menu ("Typing: allowed").
QString shortState(TypingConsent consent);
// The state in a sentence, with when the desktop asks again.
QString state(TypingConsent consent);

} // namespace TypingAction
