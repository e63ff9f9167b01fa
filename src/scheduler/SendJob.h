#pragma once

#include "model/Channel.h"
#include "model/Instant.h"
#include "model/LogEntry.h"
#include "model/PlannedMessage.h"
#include "whatsapp/SendError.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <stop_token>

class Accessibility;
class Clock;

// One WhatsApp send: every recipient of one message, in list order, each with the text filled
// for that recipient, with a random pause of 4 to 9 seconds between two recipients. A failure
// never stops the job: every recipient is attempted and yields exactly one log entry. The job
// runs on the send worker, blocks it for its whole length and touches no shared state; it tells
// each recipient's entry as soon as that recipient is done, and the caller writes it back on the
// GUI thread, so that an end of the process mid-job loses none of the recipients already done.
namespace SendJob {

// Delivers one filled text to one chat: by phone number when one is given, else by chat name.
// Absent when WhatsApp confirmed the message as sent.
using Sender =
    std::function<std::optional<SendError>(const QString& text, const std::optional<QString>& phone,
                                           const std::optional<QString>& chatName)>;
// Makes the sender of one job for the WhatsApp application with that bundle identifier.
using MakeSender = std::function<Sender(const QString& bundle)>;
// Told each recipient's entry, on the job's thread, as soon as that recipient is done.
using Report = std::function<void(const LogEntry& entry)>;

constexpr double shortestPause = 4.0;
constexpr double longestPause = 9.0;

// The application a channel's job drives: WhatsApp Business for its channel, else WhatsApp.
QString bundle(Channel channel);

// Senders that drive WhatsApp (its application, else WhatsApp Web): a fresh one for every job.
// `accessibility` and `clock` must outlive every sender made. Once `stop` is requested every wait
// of a send wakes, and a send not yet past pressing Send gives up (SendError::quit).
MakeSender whatsApp(Accessibility& accessibility, Clock& clock, std::stop_token stop = {});

// A fresh draw, uniform over the closed range [shortestPause, longestPause] seconds.
double pause();

// Sends `message` for the occurrence `at` and returns one entry per recipient in recipient
// order, each stamped with the time its outcome was known. A group is reached by its name only,
// a person by the digits of their address only (their name goes along to recognise the chat). Once
// `stop` is requested (the app is quitting) no further recipient is attempted, and each one left
// gets a failed entry that says so. Each entry goes to `report` as soon as it is known.
void run(const PlannedMessage& message, Instant at, const Sender& sender, Clock& clock,
         std::stop_token stop, const Report& report);
// The same, its entries collected.
QList<LogEntry> run(const PlannedMessage& message, Instant at, const Sender& sender, Clock& clock,
                    std::stop_token stop = {});

} // namespace SendJob
