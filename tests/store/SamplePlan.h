/*
 * Builds plan messages and log entries whose filled-in fields are worked out from an index alone,
 * so equal counts give equal sample values and a failure can be traced back to one index. The
 * cycles have different lengths, which mixes the variants as the index grows. The list builders
 * hand a one-record maker to a shared template that calls it for 0 up to the count.
 */
#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"

#include <QList>
#include <QString>

// Plans of any size that hold every kind of record (each channel, each repeat rule, with and
// without lastSent, non-ASCII text), shared by the store's tests and benchmarks.
namespace Sample {

inline Repeat rule(int i)
{
    // Index 5 lands in the default case and gives everyDays(7); the interval stays within 2 to 60.
    switch (i % 6) {
    case 0:
        return Repeat::never();
    case 1:
        return Repeat::daily();
    case 2:
        return Repeat::weekly({2, 4, 6});
    case 3:
        return Repeat::monthly();
    case 4:
        return Repeat::yearly();
    default:
        return Repeat::everyDays(2 + i % 59);
    }
}

inline Channel channel(int i)
{
    // Unsigned remainder, so the index must not be negative.
    return Channels::allCases[size_t(i) % Channels::allCases.size()];
}

inline PlannedMessage message(int i)
{
    PlannedMessage message;
    message.title = QStringLiteral("Birthday of person %1").arg(i);
    message.channel = channel(i);
    message.recipients.append(Recipient{.name = QStringLiteral("Anna de Vries"),
                                        .address = QStringLiteral("+31 6 1234 %1").arg(i)});
    // Indexes 0, 3, 6 and so on also get a group, which has no address and has quotes in its name.
    if (i % 3 == 0)
        message.recipients.append(Recipient{.name = QStringLiteral("Family \"Öztürk\" group"),
                                            .address = QString(),
                                            .isGroup = true});
    message.text = QStringLiteral("Happy birthday {first}! Have a wonderful {day}, see you on "
                                  "{date}. Veel liefs \u2014 \U0001F389 #%1")
                       .arg(i);
    message.start = Instant{762512400.0 + i * 3600.25};
    message.rule = rule(i);
    message.paused = i % 5 == 0;
    // Odd indexes only, so daily, monthly and everyDays messages carry lastSent while never,
    // weekly and yearly ones do not.
    if (i % 2)
        message.lastSent = message.start + 86400.5;
    if (message.channel == Channel::email)
        message.subject = QStringLiteral("Congratulations");
    return message;
}

inline LogEntry entry(int i)
{
    // Entries 0, 4, 8 and so on are the failed ones, and ok and note switch together.
    return LogEntry{.at = Instant{762512400.0 + i * 60.125},
                    .title = QStringLiteral("Birthday of person %1").arg(i),
                    .to = QStringLiteral("Anna de Vries"),
                    .channel = channel(i),
                    .ok = i % 4 != 0,
                    .note = i % 4 ? QStringLiteral("Sent")
                                  : QStringLiteral("WhatsApp is not open on this computer.")};
}

template <typename Record> QList<Record> listOf(int count, Record (*make)(int))
{
    QList<Record> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(make(i));
    return list;
}

inline QList<PlannedMessage> messages(int count)
{
    return listOf(count, message);
}

inline QList<LogEntry> log(int count)
{
    return listOf(count, entry);
}

} // namespace Sample
