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

QString groupNeedsFront()
{
    return QStringLiteral("On Wayland the WhatsApp Web window must be in front for a group "
                          "message.");
}

QString typingNotAllowedYet()
{
    return QStringLiteral("Not sent: allow typing for group messages in the WhatsApp menu first. "
                          "Nothing was typed.");
}

QString typingNotAllowedAhead()
{
    return QStringLiteral("Typing for group messages is not allowed yet: choose Allow Typing for "
                          "Group Messages in the WhatsApp menu.");
}

QString screenIsLocked()
{
    return QStringLiteral("The screen is locked. Sending needs the computer awake and unlocked.");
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

QString channelName(Channel channel)
{
    if (channel == Channel::messages)
        return QStringLiteral("SMS");
    return Channels::displayName(channel);
}

QString noAppOpens(const QString& scheme)
{
    return QStringLiteral("no app on this computer opens ") + scheme + QStringLiteral(": links");
}

QString missedMany(qsizetype count)
{
    return QStringLiteral("%1 planned messages were missed while this computer was asleep or the "
                          "app was closed")
        .arg(count);
}

} // namespace PlatformWords
