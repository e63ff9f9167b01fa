#include "platform/PlatformWords.h"

namespace PlatformWords {

QString whatsAppNotOpen()
{
    return QStringLiteral("WhatsApp is not open on this computer.");
}

QString screenWasLocked()
{
    return QStringLiteral(
        "Not sent: the screen was locked. Sending needs the computer awake and unlocked.");
}

QString accessibilityOff()
{
    return QStringLiteral("Accessibility permission is off. Turn on assistive technologies in "
                          "your desktop's Accessibility settings.");
}

QString missedPrefix()
{
    return QStringLiteral("Missed: this computer was asleep or the app was closed at ");
}

QString saveMessageTip()
{
    return QStringLiteral("Save this message (Ctrl+S)");
}

QString featureRequestSystem()
{
    return QStringLiteral(", Linux)");
}

} // namespace PlatformWords
