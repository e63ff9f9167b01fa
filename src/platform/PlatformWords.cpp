/*
 * Looks up the sentences about the computer and its desktop in the user's language through Qt's
 * translation system, at the time of each call. The missed note is the one text that is also read
 * back: its start is written by one function and recognised by another, so both rest on a single
 * shared literal. A few answers are fixed strings that do not go through translation.
 */
#include "platform/PlatformWords.h"

#include <QCoreApplication>

namespace PlatformWords {

namespace {

// The macro only marks the literal for translation and leaves it in English, which isMissed()
// needs as it stands. Rewording it would stop entries logged with the old wording from being
// recognised.
const char* const missedSource = QT_TRANSLATE_NOOP(
    "PlatformWords", "Missed: this computer was asleep or the app was closed at ");

} // namespace

QString whatsAppNotOpen()
{
    return QCoreApplication::translate("PlatformWords", "WhatsApp is not open on this computer.");
}

QString screenWasLocked()
{
    return QCoreApplication::translate(
        "PlatformWords",
        "Not sent: the screen was locked. Sending needs the computer awake and unlocked.");
}

QString groupNeedsFront()
{
    return QCoreApplication::translate(
        "PlatformWords", "On Wayland the WhatsApp Web window must be in front for a group "
                         "message.");
}

QString typingNotAllowedYet()
{
    return QCoreApplication::translate(
        "PlatformWords", "Not sent: allow typing for group messages in the WhatsApp menu first. "
                         "Nothing was typed.");
}

QString typingNotAllowedAhead()
{
    return QCoreApplication::translate(
        "PlatformWords", "Typing for group messages is not allowed yet: choose Allow Typing for "
                         "Group Messages in the WhatsApp menu.");
}

QString screenIsLocked()
{
    return QCoreApplication::translate(
        "PlatformWords", "The screen is locked. Sending needs the computer awake and unlocked.");
}

QString accessibilityOff()
{
    return QCoreApplication::translate(
        "PlatformWords", "Accessibility permission is off. Turn on assistive technologies in "
                         "your desktop's Accessibility settings.");
}

QString missedPrefix()
{
    return QCoreApplication::translate("PlatformWords", missedSource);
}

// Only the start of the note is compared, so the date and time after it do not matter.
bool isMissed(const QString& note)
{
    // Logged in the language of its time: an older entry may be in English.
    return note.startsWith(missedPrefix()) || note.startsWith(QLatin1StringView(missedSource));
}

QString saveMessageTip()
{
    return QCoreApplication::translate("PlatformWords", "Save this message (Ctrl+S)");
}

QString featureRequestSystem()
{
    return QStringLiteral(", Linux)");
}

QString channelName(Channel channel)
{
    // Only this channel gets a name of its own here; the others keep their shared one.
    if (channel == Channel::messages)
        return QStringLiteral("SMS");
    return Channels::displayName(channel);
}

QString noAppOpens(const QString& scheme)
{
    // The scheme is filled in after the lookup, so one translation serves every scheme. The colon
    // belongs to the text: "sms" gives "opens sms: links".
    return QCoreApplication::translate("PlatformWords", "no app on this computer opens %1: links")
        .arg(scheme);
}

QString missedMany(qsizetype count)
{
    // The count fills %n and selects the plural form of the translation; translate() takes it as
    // an int.
    return QCoreApplication::translate("PlatformWords",
                                       "%n planned messages were missed while this computer was "
                                       "asleep or the app was closed",
                                       nullptr, int(count));
}

} // namespace PlatformWords
