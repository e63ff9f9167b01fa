#pragma once

#include <QString>

// Why one WhatsApp send did not go out. Each case reads as a complete sentence for the history
// log; the payload, where there is one, is the chat name, number or header it is about.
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
    };

    Kind kind = Kind::notConfirmed;
    QString payload;

    // The chat name, or the number on the phone route.
    static SendError chatNotFound(QString name) { return {Kind::chatNotFound, std::move(name)}; }
    // The header WhatsApp showed in place of the chat asked for.
    static SendError wrongChat(QString header) { return {Kind::wrongChat, std::move(header)}; }
    // The payload is the whole sentence.
    static SendError unsupported(QString reason) { return {Kind::unsupported, std::move(reason)}; }
    static SendError noPermission() { return {Kind::noPermission, {}}; }
    static SendError notRunning() { return {Kind::notRunning, {}}; }
    static SendError composerBusy() { return {Kind::composerBusy, {}}; }
    static SendError notConfirmed() { return {Kind::notConfirmed, {}}; }
    static SendError screenLocked() { return {Kind::screenLocked, {}}; }
    static SendError noAnswer() { return {Kind::noAnswer, {}}; }

    // The text stored as the log note.
    QString description() const;

    bool operator==(const SendError&) const = default;
};
