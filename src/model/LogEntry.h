#pragma once

#include "model/Channel.h"
#include "model/Instant.h"

#include <QString>
#include <QUuid>

// One outcome in the history: sent, failed with its reason, handed over, missed, or waiting in
// WhatsApp. Entries are
// only ever appended, so they need no equality.
struct LogEntry {
    QUuid id = QUuid::createUuid();
    Instant at;
    QString title;
    QString to;
    Channel channel = Channel::whatsapp;
    bool ok = true;
    // Not sent yet, nor failed: WhatsApp holds the message and sends it once it is online.
    bool waiting = false;
    QString note;
};
