/*
 * Turns a failed send into a sentence for the user. description() picks the text by `kind` and
 * fills in `payload` where the sentence needs a detail; wording that depends on the platform comes
 * from PlatformWords. noTarget() and noText() make errors for messages that lack what a send
 * needs, with their sentence already written.
 */
#include "whatsapp/SendError.h"

#include "platform/PlatformWords.h"

#include <QCoreApplication>

// What `payload` means depends on the kind: a chat name, a number, a whole sentence or a mere
// flag. Kinds that do not read it here ignore whatever it holds. The translation is looked up at
// each call, so the text follows the language in use then.
QString SendError::description() const
{
    switch (kind) {
    case Kind::chatNotFound:
        // The name goes in as given: a payload of "Family" reads: No chat called "Family" was
        // found.
        return QCoreApplication::translate("SendError", "No chat called \"%1\" was found.")
            .arg(payload);
    case Kind::wrongChat:
        // Here the payload is the chat that WhatsApp opened, not the one that was asked for.
        return QCoreApplication::translate(
                   "SendError", "WhatsApp opened a different chat (%1), so nothing was typed.")
            .arg(payload);
    case Kind::unsupported:
        // The payload is already the full sentence, so it is returned with nothing around it.
        return payload;
    case Kind::noPermission:
        return PlatformWords::accessibilityOff();
    case Kind::notRunning:
        // Only whether the payload is empty matters here; its text is never shown. Non-empty picks
        // the sentence that says both the application and the browser were looked for, and empty
        // picks the platform's own wording.
        if (!payload.isEmpty())
            return QCoreApplication::translate(
                "SendError", "WhatsApp is not open on this computer: neither the WhatsApp "
                             "application nor WhatsApp Web in a browser was found.");
        return PlatformWords::whatsAppNotOpen();
    case Kind::composerBusy:
        return QCoreApplication::translate(
            "SendError", "The message box already held other text, so it was left alone.");
    case Kind::notConfirmed:
        // This does not say that nothing was sent, because without a confirmation that is not
        // known.
        return QCoreApplication::translate("SendError",
                                           "WhatsApp did not confirm the message as sent.");
    case Kind::screenLocked:
        return PlatformWords::screenWasLocked();
    case Kind::noAnswer:
        return QCoreApplication::translate(
            "SendError",
            "WhatsApp did not answer in time (is its window open?). Nothing was sent.");
    case Kind::webNotOpen:
        return QCoreApplication::translate(
            "SendError", "WhatsApp Web is not open in a browser on this computer.");
    case Kind::webInBackground:
        return QCoreApplication::translate(
            "SendError",
            "WhatsApp Web is open only in a background tab. Bring its tab to the front.");
    case Kind::twoPages:
        return QCoreApplication::translate(
            "SendError", "WhatsApp Web is showing in more than one browser window or tab, "
                         "so none was used. Close all but one.");
    case Kind::notLoggedIn:
        return QCoreApplication::translate(
            "SendError",
            "WhatsApp Web is not logged in: link it by scanning its QR code with your phone.");
    case Kind::openElsewhere:
        return QCoreApplication::translate(
            "SendError", "WhatsApp Web is open in another window or device (it asks to "
                         "\"use here\"). Nothing was sent.");
    // The payload is the phone number, placed in the sentence without any formatting.
    case Kind::invalidNumber:
        return QCoreApplication::translate("SendError",
                                           "WhatsApp Web says the number %1 is not on WhatsApp.")
            .arg(payload);
    // Here the payload is the name that several chats share, unlike chatNotFound, where no chat
    // has it.
    case Kind::severalChats:
        return QCoreApplication::translate(
                   "SendError", "More than one chat is called \"%1\", so none was picked.")
            .arg(payload);
    // Tells the user that the text is still in the message box, since it was typed before the
    // check failed.
    case Kind::textMismatch:
        return QCoreApplication::translate(
            "SendError", "The message box did not read back exactly the text, so Send was "
                         "not pressed. The text was left in the message box.");
    // Unlike the kinds that say nothing was sent, the message is already in WhatsApp's hands here.
    // A retry would deliver it twice, so the sentence must keep its warning.
    case Kind::stillPending:
        return QCoreApplication::translate(
            "SendError", "Waiting in WhatsApp: it goes out when WhatsApp is online. "
                         "Do not send it again.");
    case Kind::businessOnWeb:
        return QCoreApplication::translate(
            "SendError", "Not sent: WhatsApp Business goes out through WhatsApp Web only when the "
                         "WhatsApp menu says your WhatsApp Web is the Business account.");
    case Kind::noKeys:
        return QCoreApplication::translate(
            "SendError", "Keys cannot be typed into the browser in this session (Wayland "
                         "allows no synthetic keys). Nothing was sent.");
    case Kind::notInFront:
        return QCoreApplication::translate(
            "SendError", "Not sent: on Wayland the WhatsApp Web window must be in front for "
                         "a group message.");
    // For a consent that was asked for and not given; keysNotAllowedYet is a kind of its own and
    // takes its words from PlatformWords.
    case Kind::keysNotAllowed:
        return QCoreApplication::translate(
            "SendError", "Not sent: typing into the browser was not allowed (the desktop "
                         "asks when a group message first needs keys, and nobody answered "
                         "yes). Nothing was typed.");
    case Kind::keysNotAllowedYet:
        return PlatformWords::typingNotAllowedYet();
    case Kind::quit:
        return QCoreApplication::translate("SendError",
                                           "Not sent: the app was quit during this send.");
    }
    // Reached only by a value that no case names. A new kind needs its own case above, or the user
    // gets an empty message.
    return {};
}

// The sentence is translated when the error is made, so it stays in that language even if the
// app's language changes later.
SendError SendError::noTarget()
{
    return unsupported(
        QCoreApplication::translate("SendError", "This message has no number and no chat name."));
}

// Built like noTarget(), for a message with nothing to type.
SendError SendError::noText()
{
    return unsupported(QCoreApplication::translate("SendError", "This message has no text."));
}
