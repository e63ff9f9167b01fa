#pragma once

#include <QString>

// The few user-facing texts that name the computer or its desktop. Everything else the app says
// is the same on every system; these six are kept in one place so that a port changes only them.
namespace PlatformWords {

QString whatsAppNotOpen();
QString screenWasLocked();
QString accessibilityOff();
// Followed by the missed occurrence's date and time.
QString missedPrefix();
QString saveMessageTip();
// Closes the version line of the feature-request mail: "(Quillon Vanta 1.0" + this.
QString featureRequestSystem();

} // namespace PlatformWords
