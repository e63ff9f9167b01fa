#pragma once

#include "scheduler/SendJob.h"
#include "support/VirtualClock.h"

#include <mutex>
#include <QHash>
#include <QList>

namespace Support {

// A WhatsApp sender for send jobs that answers from a script and records every call. Each
// attempt takes `attemptSeconds` on the clock, so log times can be told apart from pauses
// (it moves the clock without sleeping, so the clock's sleeps are the job's pauses alone).
class ScriptedSender {
public:
    struct Call {
        QString bundle;
        QString text;
        std::optional<QString> phone;
        std::optional<QString> chatName;
        bool operator==(const Call&) const = default;
    };

    explicit ScriptedSender(VirtualClock& clock, double attemptSeconds = 0)
        : m_clock(clock), m_attemptSeconds(attemptSeconds)
    {}

    // The attempt with this position (0 for the first, counted over all jobs) fails with
    // `error`; every other attempt succeeds.
    void failAt(int attempt, SendError error);
    // The sender factory a job or planner uses; it records the bundle of each job.
    SendJob::MakeSender maker();
    QList<Call> calls() const;

private:
    std::optional<SendError> answer(Call call);

    VirtualClock& m_clock;
    double m_attemptSeconds;
    mutable std::mutex m_mutex;
    QHash<int, SendError> m_failures;
    QList<Call> m_calls;
};

} // namespace Support
