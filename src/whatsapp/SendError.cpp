#include "whatsapp/SendError.h"

#include "platform/PlatformWords.h"

QString SendError::description() const
{
    switch (kind) {
    case Kind::chatNotFound:
        return QStringLiteral("No chat called \"%1\" was found.").arg(payload);
    case Kind::wrongChat:
        return QStringLiteral("WhatsApp opened a different chat (%1), so nothing was typed.")
            .arg(payload);
    case Kind::unsupported:
        return payload;
    case Kind::noPermission:
        return PlatformWords::accessibilityOff();
    case Kind::notRunning:
        return PlatformWords::whatsAppNotOpen();
    case Kind::composerBusy:
        return QStringLiteral("The message box already held other text, so it was left alone.");
    case Kind::notConfirmed:
        return QStringLiteral("WhatsApp did not confirm the message as sent.");
    case Kind::screenLocked:
        return PlatformWords::screenWasLocked();
    case Kind::noAnswer:
        return QStringLiteral(
            "WhatsApp did not answer in time (is its window open?). Nothing was sent.");
    }
    return {};
}
