/*
 * Decides which waiting entries to look at again and turns each look into a closing log entry.
 * due() picks the entries, a Look reports what the row shows, and outcome() makes an entry whose
 * `settles` names the waiting one. Once that entry is in the log, due() passes the old one over.
 * The caller must call looked() for each look, or the entry stays due on every call.
 */
#include "scheduler/WaitingCheck.h"

#include "model/DisplayText.h"
#include "platform/Accessibility.h"
#include "whatsapp/web/WhatsAppWebSender.h"
#include "whatsapp/WhatsAppDelivery.h"

#include <algorithm>
#include <memory>
#include <QCoreApplication>
#include <QSet>

WaitingCheck::Look WaitingCheck::whatsApp(Accessibility& accessibility, Clock& clock,
                                          std::stop_token stop)
{
    // The references are captured, so both objects must outlive the returned function.
    return [&accessibility, &clock, stop](const WaitingRow& row) {
        // Counts as not seen rather than as a failure, so a permission given back within the hour
        // still helps.
        if (!accessibility.isTrusted())
            return WaitingLook::unseen;
        WhatsAppWebSender web(WhatsAppDelivery::configuredWebAddress(), accessibility, clock);
        web.setStop(stop);
        return web.look(row);
    };
}

QList<LogEntry> WaitingCheck::due(const QList<LogEntry>& log, Instant now) const
{
    // Gathered over the whole log first, so the order of entries does not matter.
    QSet<QUuid> settled;
    for (const LogEntry& entry : log) {
        if (!entry.settles.isNull())
            settled.insert(entry.settles);
    }
    QList<LogEntry> due;
    for (const LogEntry& entry : log) {
        // A closing entry can itself be marked waiting, but outcome() gives it no row, so it is
        // not followed in turn.
        if (!entry.waiting || !entry.row || settled.contains(entry.id))
            continue;
        // With a look 3500 s after the send, the next is due at 3600 s, not 3680 s.
        const auto last = m_looked.constFind(entry.id);
        // A clock set back since the last look counts as time passed.
        if (last != m_looked.cend() && now >= *last &&
            now < std::min(*last + spacingSeconds, entry.at + hourSeconds))
            continue;
        due.append(entry);
    }
    return due;
}

std::optional<LogEntry> WaitingCheck::outcome(const LogEntry& waiting, WaitingLook look,
                                              Instant now)
{
    const bool over = now - waiting.at >= hourSeconds;
    // A sent tick closes the entry at any age; the other looks do so only from the full hour on.
    if (look != WaitingLook::sent && !over)
        return std::nullopt;
    LogEntry entry;
    entry.at = now;
    entry.title = waiting.title;
    entry.to = waiting.to;
    entry.channel = waiting.channel;
    entry.settles = waiting.id;
    switch (look) {
    case WaitingLook::sent:
        entry.note = QCoreApplication::translate(
                         "WaitingCheck", "Sent: WhatsApp confirmed it once it was online (it had "
                                         "waited since %1).")
                         .arg(DisplayText::df(waiting.at));
        return entry;
    case WaitingLook::pending:
        entry.ok = false;
        entry.waiting = true;
        entry.note = QCoreApplication::translate(
            "WaitingCheck", "Still waiting in WhatsApp after an hour: look in WhatsApp "
                            "before sending it again.");
        return entry;
    case WaitingLook::unseen:
        break;
    }
    entry.ok = false;
    entry.waiting = true;
    entry.note = QCoreApplication::translate(
        "WaitingCheck", "Not known whether it went out: WhatsApp Web did not show the "
                        "message again within the hour. Look in WhatsApp before sending "
                        "it again.");
    return entry;
}
