#pragma once

#include "model/Channel.h"
#include "model/Instant.h"
#include "model/Recipient.h"
#include "model/Repeat.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class Calendar;

// One planned message. Copies keep the id: an edited message is the same message.
struct PlannedMessage {
    QUuid id = QUuid::createUuid();
    QString title;
    Channel channel = Channel::whatsapp;
    QList<Recipient> recipients;
    QString text;
    Instant start;
    Repeat rule = Repeat::never();
    bool paused = false;
    std::optional<Instant> lastSent;
    QString subject;

    // A fresh record starts now; the default member initialisers cannot read a clock.
    static PlannedMessage made(Instant now);

    // The first occurrence strictly after `after`, or `start` itself when `after` lies before it.
    std::optional<Instant> next(Instant after, const Calendar& calendar) const;

    bool operator==(const PlannedMessage&) const = default;
};
