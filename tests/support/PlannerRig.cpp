/*
 * Wires a planner to the rig's fakes and script, then moves its clock and filters its log for
 * tests.
 */
#include "support/PlannerRig.h"

#include "platform/PlatformWords.h"

namespace Support {

PlannerRig::PlannerRig(Instant now, QList<PlannedMessage> messages, HandOvers handOvers,
                       std::optional<QString> folder)
    : m_folder(std::move(folder)), clock(now)
{
    Desktop* handOverDesktop = handOvers == HandOvers::toDesktop ? &desktop : nullptr;
    // The parameter hides the method and has been moved from, so the path must come from
    // this->folder().
    planner = std::make_unique<Planner>(
        Platform{&clock, &accessibility, &keepAwake, handOverDesktop}, this->folder());
    planner->setSenders(script.maker());
    planner->store().setMessages(std::move(messages));
}

QStringList PlannerRig::notes(const QString& prefix) const
{
    QStringList found;
    for (const LogEntry& entry : log()) {
        if (entry.note.startsWith(prefix))
            found.append(entry.note);
    }
    return found;
}

QList<LogEntry> PlannerRig::missed() const
{
    QList<LogEntry> missed;
    for (const LogEntry& entry : log()) {
        if (PlatformWords::isMissed(entry.note))
            missed.append(entry);
    }
    return missed;
}

void PlannerRig::tickAt(Instant at)
{
    // The clock moves first, so that the tick already sees the new time.
    clock.set(at);
    planner->tick();
}

} // namespace Support
