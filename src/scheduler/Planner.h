#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"
#include "platform/KeepAwake.h"
#include "platform/Platform.h"
#include "scheduler/DueQueue.h"
#include "scheduler/OccurrenceCache.h"
#include "scheduler/SendJob.h"
#include "scheduler/WaitingCheck.h"
#include "store/PlanStore.h"

#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <stop_token>

class Calendar;
class Clock;
class SendQueue;

// The scheduler. Every 15 seconds, on the GUI thread, it refreshes `allowed`, keeps the machine
// awake when a message is close, and finds the due occurrences, even while a WhatsApp send runs.
// One found more than 15 minutes late is claimed and logged as missed, all of a tick's together.
// The others wait their turn, never missed for that wait, and each is claimed (its instant saved
// as `lastSent`) before it goes out, so that it goes out at most once: when the claim cannot be
// saved, or the message has no text, nothing goes out and the history says why. WhatsApp jobs run
// one after another; hand-overs go at most one per tick, each for the user to press Send in.
class Planner : public QObject {
    Q_OBJECT

public:
    static constexpr double tickSeconds = 15.0;
    static constexpr double missedAfterSeconds = 900.0;
    // Hand-overs are at least this far apart: one per tick, whatever the timer's jitter.
    static constexpr double handOverSpacingSeconds = tickSeconds - 1.0;
    // The machine is kept awake while a message is due within the look-ahead or was due within
    // the look-back.
    static constexpr double keepAwakeBackSeconds = 60.0;
    static constexpr double keepAwakeAheadSeconds = 300.0;
    // A claim further ahead of now than this is taken for a clock that was set ahead.
    static constexpr double clockAheadSeconds = 86400.0;
    // Whether a log note is that of a message planned again after such a clock, in the user's
    // language now or in English (a note keeps the language it was logged in).
    static bool isClockAhead(const QString& note);

    // Creates and loads the store (from `folder`, else the data folder) and starts the timer; the
    // first tick comes 15 seconds later, never at once.
    explicit Planner(Platform platform, std::optional<QString> folder = std::nullopt,
                     QObject* parent = nullptr);
    ~Planner() override;

    PlanStore& store() { return *m_store; }
    const PlanStore& store() const { return *m_store; }
    const Platform& platform() const { return m_platform; }

    // Whether the process may drive other applications through the accessibility interface.
    bool allowed() const { return m_allowed; }
    // True while a WhatsApp send runs on the worker.
    bool busy() const { return m_busy; }
    // True while a look at messages waiting in WhatsApp is queued or runs on the worker.
    bool looking() const { return m_looking; }
    // Set only by the sending path: from dispatching a WhatsApp send until its results are back.
    void setBusy(bool busy);

    // Delivers one message at once: WhatsApp channels on the worker, the others handed over here.
    void send(const PlannedMessage& message, Instant at);
    // Ends the planner's work for a quit: no more ticks, a running send stops at its next wait,
    // and what it did, with a failed entry for each recipient it did not reach, is written. The
    // owner calls it while those who hear of the log are still there; the destructor does it
    // otherwise. Nothing is sent afterwards.
    void stop();
    // How WhatsApp jobs reach WhatsApp; by default a fresh WhatsAppSender per job over the
    // platform's accessibility interface. Tests give a scripted one.
    void setSenders(SendJob::MakeSender makeSender);
    // How a message left waiting in WhatsApp is looked at again; by default through WhatsApp
    // Web over the platform's accessibility interface. Tests give a scripted one.
    void setLook(WaitingCheck::Look look);

    // Run by the timer; public so tests can drive the loop on a virtual clock.
    void tick();

Q_SIGNALS:
    // Emitted on every assignment, so once a tick even when the value stays (once an answer,
    // while the desktop is slow to give one).
    void allowedChanged();
    void busyChanged();

private:
    struct Due {
        Instant when;
        bool missed;
    };

    Clock& clock() const;
    bool trusted() const;
    // Asks again whether the process is trusted, without waiting for the answer: a hung bus
    // must not freeze the window at every tick. One question at a time.
    void refreshAllowed();
    void keepAwakeIfNeeded(const Calendar& calendar);
    // Checks what each occurrence of the next few minutes needs, once per occurrence (a
    // WhatsApp send's on the send worker, a hand-over's link here); a notice tells what is
    // missing.
    void checkAhead(const Calendar& calendar);
    void notifyAhead(const QString& title, const QString& text);
    std::optional<Due> due(const PlannedMessage& message, Instant now, const Calendar& calendar);
    // The latest occurrence at or before `now` that is not claimed yet.
    std::optional<Instant> latest(const PlannedMessage& message, Instant now,
                                  const Calendar& calendar);
    // Claims and logs what was missed, and queues what is due.
    void findDue(const Calendar& calendar);
    // Sends what waits and may go now: the next hand-over once its turn came, then WhatsApp jobs.
    void deliver(const Calendar& calendar);
    bool handOverTurn(Instant now) const;
    // The lane's next occurrence that is still due, with the message as it is now.
    std::optional<std::pair<PlannedMessage, Instant>> takeDue(DueQueue::Lane lane, Instant now,
                                                              const Calendar& calendar);
    // Claims the occurrence before it goes out; false, with the reason logged, when it must not.
    bool claim(const PlannedMessage& message, Instant when);
    // Sets the messages' `lastSent` in one save; true when the claims are in the file.
    bool mark(const QHash<QUuid, Instant>& claims);
    void handOver(const PlannedMessage& message, Instant at);
    SendJob::Sender sender(const QString& bundle) const;
    // Back on the GUI thread: the entries the job has told so far, each written as it comes.
    void writeReported();
    // Back on the GUI thread once the job has ended: what is left written, then `busy` cleared.
    void finishSend();
    // After the worker stopped at quit: what went out, and a failed entry for each recipient the
    // quit kept from it, are written while the store is still here.
    void writeStoppedSend();
    // A claim that lies over a day ahead of now was made while the clock ran ahead: the message
    // counts from now again, and the history says why. True when that happened. A message whose
    // claim was its last occurrence (a one-off) went out then and stays finished.
    bool recoverFromClockAhead(const PlannedMessage& message, Instant now,
                               const Calendar& calendar);
    // Looks again, on the send worker and never during a send, at the messages waiting in
    // WhatsApp whose turn it is; their final outcomes are written when they come back.
    void lookAgain();
    WaitingCheck::Look look() const;

    Platform m_platform;
    std::unique_ptr<PlanStore> m_store;
    bool m_allowed = false;
    bool m_askingTrust = false;
    bool m_busy = false;
    // The serial "send" worker.
    std::unique_ptr<SendQueue> m_queue;
    SendJob::MakeSender m_makeSender;
    // Requested when the planner goes, so that a running job attempts no further recipient.
    std::stop_source m_stopSends;
    // The message and occurrence of the WhatsApp send in progress, while `busy`.
    std::optional<std::pair<PlannedMessage, Instant>> m_sending;
    // The entries a job has told and the GUI thread has not yet written, and whether the job
    // has ended; the worker leaves them here.
    std::mutex m_reportedMutex;
    QList<LogEntry> m_reported;
    bool m_jobEnded = false;
    // The keep-awake activity while one is held.
    std::unique_ptr<KeepAwake::Activity> m_assertion;
    QTimer m_timer{this};
    OccurrenceCache m_occurrences;
    // What was found due and has not gone out yet.
    DueQueue m_due;
    // When the latest hand-over went out, for their pace.
    std::optional<Instant> m_lastHandOver;
    // The occurrence each message was last checked ahead for.
    QHash<QUuid, Instant> m_checkedAhead;
    WaitingCheck m_waiting;
    WaitingCheck::Look m_look;
    // While a look is queued or runs on the worker.
    bool m_looking = false;
};
