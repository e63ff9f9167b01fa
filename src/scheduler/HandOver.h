#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QString>

class Clock;
class Desktop;
class PlanStore;

// Delivery by hand-over, for the channels this program cannot send on its own (Messages,
// Telegram, e-mail, another app): the target application is opened with the message filled in,
// the text always goes to the clipboard, the hand-over is logged as done and a notice tells the
// user where to press Send. A link that no application takes (none opens its scheme, or it is too
// long to pass on) is a failure: logged as not handed over, with the text still on the clipboard,
// and the notice says the same. GUI thread.
//
// A text-message link lists every recipient's number and puts the text after "?body="
// (RFC 5724), so that everyone the history names gets it. An e-mail link (RFC 6068) lists every
// non-empty address with the characters that would end the address
// list or start a header field ("?", "&", "=", ",", ...) percent-encoded inside it, so that an
// address from an imported list cannot add a hidden recipient; a plain address stays as it is.
namespace HandOver {

// Whether a log note is that of a failed hand-over, whose notice was given at the moment: in the
// user's language now or in English (a note keeps the language it was logged in).
bool isFailure(const QString& note);

// The scheme of the channel's link ("sms", "tg", "mailto"); none for a channel without a link.
std::optional<QString> scheme(Channel channel);

// Hands `message` over, its placeholders filled for the first recipient (or a blank one) on
// `at`: clipboard, then the link opened (or this application brought forward when there is
// none), then one log entry appended to `store` stamped with `clock`'s time, then the notice.
void run(const PlannedMessage& message, Instant at, Desktop& desktop, const Clock& clock,
         PlanStore& store);

} // namespace HandOver
