#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <QString>

// How a date and a message's people are written where the user reads them: missed notes,
// subtitles, the history, its CSV and the tray.
namespace DisplayText {

// "dd-MM-yyyy h:mm a" in the user's locale and zone.
QString df(Instant at);
// Recipient names joined by ", ", the address standing in for an empty name.
QString names(const PlannedMessage& message);

} // namespace DisplayText
