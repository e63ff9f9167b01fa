/*
 * Sorts a log entry into one of three outcomes and gives each outcome its label and icon. In both
 * lookups the failure case leaves the switch and takes the final return.
 */
#include "ui/HistoryOutcome.h"

#include "ui/Symbols.h"

namespace HistoryOutcomes {

HistoryOutcome of(const LogEntry& entry)
{
    // Failure is tested before the channel, so a failed WhatsApp entry counts as not sent.
    if (!entry.ok)
        return HistoryOutcome::notSent;
    return Channels::isWhatsApp(entry.channel) ? HistoryOutcome::sent : HistoryOutcome::handedOver;
}

QString name(HistoryOutcome outcome)
{
    switch (outcome) {
    case HistoryOutcome::sent:
        return QStringLiteral("Sent");
    case HistoryOutcome::handedOver:
        return QStringLiteral("Handed over");
    case HistoryOutcome::notSent:
        break;
    }
    return QStringLiteral("Not sent");
}

QIcon symbol(HistoryOutcome outcome)
{
    switch (outcome) {
    case HistoryOutcome::sent:
        return Symbols::checkmarkCircle();
    case HistoryOutcome::handedOver:
        return Symbols::handedOverArrow();
    case HistoryOutcome::notSent:
        break;
    }
    return Symbols::warningTriangle();
}

} // namespace HistoryOutcomes
