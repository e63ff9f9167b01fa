#pragma once

#include "model/Channel.h"
#include "model/Instant.h"
#include "model/WaitingRow.h"

#include <optional>
#include <QString>
#include <QUuid>

// One outcome in the history: sent, failed with its reason, handed over, missed, or waiting in
// WhatsApp. Entries are only ever appended, so they need no equality: a waiting message's final
// outcome is an entry of its own, after the waiting one, which stays as it was.
struct LogEntry {
    QUuid id = QUuid::createUuid();
    Instant at;
    QString title;
    QString to;
    Channel channel = Channel::whatsapp;
    bool ok = true;
    // Not sent yet, nor failed: WhatsApp holds the message and sends it once it is online.
    bool waiting = false;
    // On a waiting entry: where WhatsApp Web shows the message, for the later looks.
    std::optional<WaitingRow> row = {};
    // On a waiting message's final entry: the waiting entry it settles.
    QUuid settles = {};
    QString note;
};
