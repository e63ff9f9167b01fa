#pragma once

#include "model/LogEntry.h"

#include <QString>

// What an entry of the history says happened. Sent and handed over are both successes, but only
// a sent message has reached its recipient: a handed-over one waits for the user to press Send.
// A waiting one is neither: WhatsApp holds it until it is online.
enum class HistoryOutcome { sent, handedOver, notSent, waiting };

namespace HistoryOutcomes {

// Every failure is `notSent`, a missed occurrence included; a success is `sent` only on the
// channels this program sends on itself.
HistoryOutcome of(const LogEntry& entry);
// "Sent", "Handed over", "Not sent", "Waiting in WhatsApp": the accessible name of the symbol and
// the CSV column.
QString name(HistoryOutcome outcome);

} // namespace HistoryOutcomes
