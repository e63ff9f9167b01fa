#pragma once

#include "model/Instant.h"
#include "model/LogEntry.h"
#include "model/WaitingRow.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QList>
#include <QUuid>
#include <stop_token>

class Accessibility;
class Clock;

// Follows a message left waiting in WhatsApp to its final outcome. On the planner's ticks, a few
// minutes apart and for an hour after the send, the row the send saw pending is looked at again;
// once its tick says sent the history gets a "Sent" entry with that time, and when the hour is
// over without it, an entry that says the message still waits or that its fate is not known:
// never "Not sent", as WhatsApp may still send it. The waiting entry stays as it was, so the
// history keeps both; the entries in the plan file are what is followed, so a restart within the
// hour looks again at once.
class WaitingCheck {
public:
    // One look at a row, on the send worker.
    using Look = std::function<WaitingLook(const WaitingRow& row)>;

    static constexpr double spacingSeconds = 180.0;
    static constexpr double hourSeconds = 3600.0;

    // Looks through WhatsApp Web in a browser, over `accessibility`; every wait wakes once
    // `stop` is requested.
    static Look whatsApp(Accessibility& accessibility, Clock& clock, std::stop_token stop = {});

    // The waiting entries of `log` with no final entry yet whose next look is due at `now`: the
    // first at once, then one every `spacingSeconds`, and a last one at the end of the hour.
    QList<LogEntry> due(const QList<LogEntry>& log, Instant now) const;
    // Notes that the entry was looked at `at` (when the look was asked for).
    void looked(const QUuid& id, Instant at) { m_looked.insert(id, at); }

    // The final entry for what a look at `now` found, or none while the looking goes on.
    static std::optional<LogEntry> outcome(const LogEntry& waiting, WaitingLook look, Instant now);

private:
    QHash<QUuid, Instant> m_looked;
};
