/*
 * Derives one outcome from an entry's flags and channel, and gives each outcome its translated
 * name.
 */
#include "plan/HistoryOutcome.h"

#include <QCoreApplication>

namespace HistoryOutcomes {

HistoryOutcome of(const LogEntry& entry)
{
    // Waiting is tested first, so it decides whatever `ok` holds; the channel matters only once
    // the entry is known to be a success.
    if (entry.waiting)
        return HistoryOutcome::waiting;
    if (!entry.ok)
        return HistoryOutcome::notSent;
    return Channels::isWhatsApp(entry.channel) ? HistoryOutcome::sent : HistoryOutcome::handedOver;
}

QString name(HistoryOutcome outcome)
{
    switch (outcome) {
    case HistoryOutcome::sent:
        return QCoreApplication::translate("HistoryOutcomes", "Sent");
    case HistoryOutcome::handedOver:
        return QCoreApplication::translate("HistoryOutcomes", "Handed over");
    case HistoryOutcome::waiting:
        return QCoreApplication::translate("HistoryOutcomes", "Waiting in WhatsApp");
    case HistoryOutcome::notSent:
        // Leaves the switch for the return below it, so the function has a result on every path.
        break;
    }
    return QCoreApplication::translate("HistoryOutcomes", "Not sent");
}

} // namespace HistoryOutcomes
