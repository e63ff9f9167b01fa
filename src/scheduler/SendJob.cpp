#include "scheduler/SendJob.h"

#include "model/Fill.h"
#include "platform/Clock.h"
#include "whatsapp/native/WhatsAppSender.h"
#include "whatsapp/WebAccount.h"
#include "whatsapp/WhatsAppDelivery.h"

#include <cmath>
#include <limits>
#include <memory>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <random>

namespace SendJob {

namespace {

struct Target {
    std::optional<QString> phone;
    std::optional<QString> chatName;
};

// Groups have no number WhatsApp could open, and a person's name may match several chats: it
// goes along only so that the sender can recognise the person's chat once the number opened it.
Target target(const Recipient& recipient)
{
    if (recipient.isGroup)
        return {std::nullopt, recipient.name};
    return {recipient.digits(),
            recipient.name.isEmpty() ? std::nullopt : std::optional(recipient.name)};
}

// A failure's note, or none for "Sent".
LogEntry entry(const PlannedMessage& message, const Recipient& recipient, const Clock& clock,
               const std::optional<QString>& failure)
{
    LogEntry entry;
    entry.at = clock.now();
    entry.title = message.title;
    entry.to = recipient.name.isEmpty() ? recipient.address : recipient.name;
    entry.channel = message.channel;
    entry.ok = !failure;
    entry.note = failure.value_or(QCoreApplication::translate("SendJob", "Sent"));
    return entry;
}

LogEntry attempt(const PlannedMessage& message, const Recipient& recipient, Instant at,
                 const Sender& sender, const Clock& clock)
{
    const Target chat = target(recipient);
    const std::optional<SendError> failure =
        sender(Fill::text(message.text, recipient, at), chat.phone, chat.chatName);
    LogEntry logged = entry(message, recipient, clock,
                            failure ? std::optional(failure->description()) : std::nullopt);
    logged.waiting = failure && failure->kind == SendError::Kind::stillPending;
    // Where the row was seen, for the looks that follow it to its final outcome.
    if (logged.waiting && !failure->payload.isEmpty())
        logged.row = WaitingRow{chat.phone, chat.chatName, failure->payload, failure->alike};
    return logged;
}

LogEntry skipped(const PlannedMessage& message, const Recipient& recipient, const Clock& clock)
{
    return entry(message, recipient, clock,
                 QCoreApplication::translate("SendJob",
                                             "Not sent: the app was quit before this recipient."));
}

} // namespace

QString bundle(Channel channel)
{
    return channel == Channel::whatsappBusiness ? WhatsAppSender::businessBundle
                                                : WhatsAppSender::whatsAppBundle;
}

MakeSender whatsApp(Accessibility& accessibility, Clock& clock, std::stop_token stop)
{
    return [&accessibility, &clock, stop](const QString& bundle) -> Sender {
        // One sender serves every recipient of the job, as its search state is per job; it
        // picks the WhatsApp application or WhatsApp Web for each recipient.
        auto sender =
            std::make_shared<WhatsAppDelivery>(bundle, WhatsAppDelivery::configuredWebAddress(),
                                               accessibility, clock, WebAccount::isBusiness());
        sender->setStop(stop);
        return [sender](const QString& text, const std::optional<QString>& phone,
                        const std::optional<QString>& chatName) {
            return sender->send(text, phone, chatName);
        };
    };
}

double pause()
{
    // The distribution's upper end is open; the next double up closes it.
    std::uniform_real_distribution<double> seconds(
        shortestPause, std::nextafter(longestPause, std::numeric_limits<double>::infinity()));
    return seconds(*QRandomGenerator::global());
}

void run(const PlannedMessage& message, Instant at, const Sender& sender, Clock& clock,
         std::stop_token stop, const Report& report)
{
    bool first = true;
    for (const Recipient& recipient : message.recipients) {
        if (!first && !stop.stop_requested())
            clock.sleep(pause(), stop);
        first = false;
        report(stop.stop_requested() ? skipped(message, recipient, clock)
                                     : attempt(message, recipient, at, sender, clock));
    }
}

QList<LogEntry> run(const PlannedMessage& message, Instant at, const Sender& sender, Clock& clock,
                    std::stop_token stop)
{
    QList<LogEntry> entries;
    entries.reserve(message.recipients.size());
    run(message, at, sender, clock, std::move(stop),
        [&entries](const LogEntry& entry) { entries.append(entry); });
    return entries;
}

} // namespace SendJob
