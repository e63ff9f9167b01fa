#pragma once

#include "platform/Accessibility.h"

#include <QString>

// Why one WhatsApp send did not go out. Each case reads as a complete sentence for the history
// log, in the user's language at the time it is logged; the payload, where there is one, is the
// chat name, number or header it is about.
struct SendError {
    enum class Kind {
        chatNotFound,
        wrongChat,
        unsupported,
        noPermission,
        notRunning,
        composerBusy,
        notConfirmed,
        screenLocked,
        noAnswer,
        // WhatsApp Web's own.
        webNotOpen,
        webInBackground,
        twoPages,
        notLoggedIn,
        openElsewhere,
        invalidNumber,
        severalChats,
        textMismatch,
        stillPending,
        // A WhatsApp Business message, where only WhatsApp Web could send it and the user has
        // not said that it holds the Business account.
        businessOnWeb,
        noKeys,
        notInFront,
        keysNotAllowed,
        // The desktop was not asked yet: a send never raises its dialog.
        keysNotAllowedYet,
        // The app was quit before Send was pressed.
        quit,
    };

    Kind kind = Kind::notConfirmed;
    QString payload;
    // Still pending: how many rows of the chat read back as the payload, the new one included.
    int alike = 0;

    // The chat name, or the number on the phone route.
    static SendError chatNotFound(QString name) { return {Kind::chatNotFound, std::move(name)}; }
    // The header WhatsApp showed in place of the chat asked for.
    static SendError wrongChat(QString header) { return {Kind::wrongChat, std::move(header)}; }
    // The payload is the whole sentence.
    static SendError unsupported(QString reason) { return {Kind::unsupported, std::move(reason)}; }
    // Refusals before anything is touched, whichever dialect sends.
    static SendError noTarget();
    static SendError noText();
    static SendError noPermission() { return {Kind::noPermission, {}}; }
    static SendError notRunning() { return {Kind::notRunning, {}}; }
    // Neither the WhatsApp application nor WhatsApp Web was found.
    static SendError notRunningAnywhere() { return {Kind::notRunning, QStringLiteral("web")}; }
    static SendError composerBusy() { return {Kind::composerBusy, {}}; }
    static SendError notConfirmed() { return {Kind::notConfirmed, {}}; }
    static SendError screenLocked() { return {Kind::screenLocked, {}}; }
    static SendError noAnswer() { return {Kind::noAnswer, {}}; }
    static SendError webNotOpen() { return {Kind::webNotOpen, {}}; }
    static SendError webInBackground() { return {Kind::webInBackground, {}}; }
    static SendError twoPages() { return {Kind::twoPages, {}}; }
    static SendError notLoggedIn() { return {Kind::notLoggedIn, {}}; }
    static SendError openElsewhere() { return {Kind::openElsewhere, {}}; }
    // The number the send link named.
    static SendError invalidNumber(QString phone)
    {
        return {Kind::invalidNumber, std::move(phone)};
    }
    // The chat name that more than one chat carries.
    static SendError severalChats(QString name) { return {Kind::severalChats, std::move(name)}; }
    static SendError textMismatch() { return {Kind::textMismatch, {}}; }
    // The payload is the new row as it read back (its text, then its time).
    static SendError stillPending(QString shown = {}, int alike = 0)
    {
        return {Kind::stillPending, std::move(shown), alike};
    }
    static SendError businessOnWeb() { return {Kind::businessOnWeb, {}}; }
    static SendError noKeys() { return {Kind::noKeys, {}}; }
    static SendError keysRefused(KeyRefusal why)
    {
        return {why == KeyRefusal::notInFront      ? Kind::notInFront
                : why == KeyRefusal::notAllowed    ? Kind::keysNotAllowed
                : why == KeyRefusal::notAllowedYet ? Kind::keysNotAllowedYet
                                                   : Kind::noKeys,
                {}};
    }
    static SendError quit() { return {Kind::quit, {}}; }

    // The text stored as the log note.
    QString description() const;

    bool operator==(const SendError&) const = default;
};
