#pragma once

#include "model/Calendar.h"
#include "model/Channel.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QString>

// What the editor decides about a message without drawing anything: whether its recipients are
// complete for its channel, which buttons may act, and the sentences it shows.
namespace EditorRules {

// The recipients are complete for the channel: WhatsApp people need a number of at least 8
// digits and groups a name; SMS recipients need the number whatever their group mark; e-mail
// addresses need an "@"; Telegram and other apps need nobody.
bool ready(const PlannedMessage& message);
// The hint shown under the buttons while the message is not ready.
QString readyHint(Channel channel);
// How the channel delivers; empty for WhatsApp channels, which send on their own.
QString deliverySentence(Channel channel);
// The same, knowing what opens the channel's links on this computer: the application's name
// (empty when it cannot be known), or none when no application does.
QString deliverySentence(Channel channel, const std::optional<QString>& handler);

// Save needs a text that is more than white space; Send now any text at all, and no WhatsApp
// send running.
bool canSave(const PlannedMessage& message);
bool canSend(const PlannedMessage& message, bool busy);
// All three at once, the recipients checked once.
struct Actions {
    bool ready = false;
    bool canSave = false;
    bool canSend = false;
};
Actions actions(const PlannedMessage& message, bool busy);

// Recipient fields by channel.
bool showsRecipients(Channel channel);
bool showsSubject(Channel channel);
// The add button's text; empty where recipients cannot be added.
QString addRecipientText(Channel channel);
QString nameLabel(const Recipient& recipient, Channel channel);
QString addressLabel(Channel channel);
bool showsAddress(const Recipient& recipient, Channel channel);

// What the planner will do with a start that has passed, once the message runs (a new message
// from Save, a paused one once resumed): an occurrence less than 15 minutes late goes out at
// once, a later one is logged as missed, and a message without a further occurrence is then
// finished. Empty while the start lies ahead.
QString pastStartHint(const PlannedMessage& message, Instant now, const Calendar& calendar);

// Whether a change would make an active message go out (or be logged as missed) at once: before
// it, no occurrence after the last claimed one had passed; after it, one has. Such a change waits
// for a deliberate act (Save), never applied by the edit alone. A paused message is not active.
bool makesDue(const PlannedMessage& before, const PlannedMessage& after, Instant now,
              const Calendar& calendar);

} // namespace EditorRules
