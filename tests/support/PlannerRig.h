#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"
#include "platform/Platform.h"
#include "scheduler/Planner.h"
#include "support/FakeDesktop.h"
#include "support/FakeKeepAwake.h"
#include "support/ScriptedSender.h"
#include "support/TrustOnlyAccessibility.h"
#include "support/VirtualClock.h"

#include <memory>
#include <optional>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

namespace Support {

// A planner over a plan in a temporary folder (or in `folder`, such as a small disk), on a
// virtual clock, with fakes for trust and keep-awake, WhatsApp jobs answered by a script, and
// a recording desktop where hand-overs are wanted.
class PlannerRig {
    // First, so that the folder outlasts the planner, which writes to it as it goes.
    QTemporaryDir m_temporary;
    std::optional<QString> m_folder;

public:
    enum class HandOvers { none, toDesktop };

    explicit PlannerRig(Instant now, QList<PlannedMessage> messages = {},
                        HandOvers handOvers = HandOvers::none,
                        std::optional<QString> folder = std::nullopt);

    QString folder() const { return m_folder ? *m_folder : m_temporary.path(); }
    const QList<PlannedMessage>& messages() const { return planner->store().messages(); }
    const QList<LogEntry>& log() const { return planner->store().log(); }
    // The notes of the entries that begin with `prefix`.
    QStringList notes(const QString& prefix) const;
    // The missed entries alone, without the outcomes of the sends.
    QList<LogEntry> missed() const;
    // The links handed over so far.
    QStringList opened() const { return desktop.calls.filter(QStringLiteral("open: ")); }
    void tickAt(Instant at);

    VirtualClock clock;
    TrustOnlyAccessibility accessibility;
    FakeKeepAwake keepAwake;
    FakeDesktop desktop;
    ScriptedSender script{clock};
    std::unique_ptr<Planner> planner;
};

} // namespace Support
