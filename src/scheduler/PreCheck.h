#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QString>
#include <stop_token>

class Accessibility;
class Clock;
class Desktop;

// The look ahead of a send: a few minutes before an occurrence, what a WhatsApp send will need
// (the accessibility permission, WhatsApp running, the screen unlocked) is checked, so that the
// user can still put it right; it asks the accessibility layer, so it runs on the send worker.
// A hand-over's check (an application opens its link) asks the desktop, on the GUI thread.
namespace PreCheck {

// How long before an occurrence the check is made.
constexpr double aheadSeconds = 300.0;

// What the send would lack now, in the words of its failure; none when all is there. Without
// the application, WhatsApp Web's page is asked (waiting on `clock` while it loads, until `stop`).
// `toGroup`: the message has a group among its recipients, typed as keys.
std::optional<QString> problem(Accessibility& accessibility, Clock& clock, const QString& bundle,
                               bool toGroup, std::stop_token stop = {});

// Ahead of a hand-over: what it would lack now (no application here opens the channel's links),
// in the words the editor also shows; none when the link will open or the channel has none.
std::optional<QString> handOverProblem(Channel channel, Desktop& desktop);
// That sentence for the channel.
QString noHandler(Channel channel);

// "In 5 minutes: "Birthday card" over WhatsApp. <problem>", the minutes rounded up.
QString notice(const PlannedMessage& message, double secondsAhead, const QString& problem);

} // namespace PreCheck
