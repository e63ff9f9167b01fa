#pragma once

#include "model/Channel.h"

#include <QString>

// The few user-facing texts that name the computer or its desktop, in the user's language.
// Everything else the app says is the same on every system; these are kept in one place so that a
// port changes only them.
namespace PlatformWords {

QString whatsAppNotOpen();
QString screenWasLocked();
// The same ahead of a send.
QString screenIsLocked();
// Ahead of a group message on a desktop that types only into the active window.
QString groupNeedsFront();
// A group message on a desktop that asks before an app may type, not asked yet this session.
QString typingNotAllowedYet();
// The same ahead of a send.
QString typingNotAllowedAhead();
QString accessibilityOff();
// Followed by the missed occurrence's date and time.
QString missedPrefix();
// Whether a log note is a missed one, in the user's language now or in English (a note keeps the
// language it was logged in).
bool isMissed(const QString& note);
QString saveMessageTip();
// Closes the version line of the feature-request mail: "(Quillon Vanta 1.0" + this.
QString featureRequestSystem();
// The channel's name wherever the user reads it: the Mac's messaging service is plain SMS here.
QString channelName(Channel channel);
// Why a link of `scheme` ("sms") could not be handed to any application.
QString noAppOpens(const QString& scheme);
// The one notice for `count` (at least two) occurrences found missed at once.
QString missedMany(qsizetype count);

} // namespace PlatformWords
