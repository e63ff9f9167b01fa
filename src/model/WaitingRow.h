#pragma once

#include <optional>
#include <QString>

// Where a message that was left waiting in WhatsApp Web shows, so that later looks find the same
// row again: the chat (the number the send link named, else the chat's name), the row as it read
// back right after Send (its text, then its time), and how many rows of that chat read back so
// then, this one included. An older row with the same text and time is one of them.
struct WaitingRow {
    std::optional<QString> phone;
    std::optional<QString> chatName;
    QString shown;
    int alike = 1;

    bool operator==(const WaitingRow&) const = default;
};

// What a later look at a waiting row found.
enum class WaitingLook {
    // Every row that reads back as it did shows a tick past "pending".
    sent,
    // One of them still shows "pending".
    pending,
    // The chat, the row or the page could not be seen this time.
    unseen,
};
