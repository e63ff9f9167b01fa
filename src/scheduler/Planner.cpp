#include "scheduler/Planner.h"

#include "model/Calendar.h"
#include "model/DisplayText.h"
#include "model/LogEntry.h"
#include "platform/Accessibility.h"
#include "platform/Desktop.h"
#include "platform/PlatformWords.h"
#include "platform/SystemClock.h"
#include "scheduler/HandOver.h"
#include "scheduler/PreCheck.h"
#include "scheduler/SendQueue.h"

#include <algorithm>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

namespace {

const char* const clockAheadSource =
    QT_TRANSLATE_NOOP("Planner", "The computer's clock had been set ahead");

// A failed entry for the whole message.
LogEntry failed(const PlannedMessage& message, Instant at, const QString& note)
{
    LogEntry entry;
    entry.at = at;
    entry.title = message.title;
    entry.to = DisplayText::names(message);
    entry.channel = message.channel;
    entry.ok = false;
    entry.note = note;
    return entry;
}

QString missedNote(Instant when)
{
    return PlatformWords::missedPrefix() +
           QCoreApplication::translate("Planner",
                                       "%1. Not sent. Use Send now if it is still wanted.")
               .arg(DisplayText::df(when));
}

} // namespace

Planner::Planner(Platform platform, std::optional<QString> folder, QObject* parent)
    : QObject(parent), m_platform(platform), m_store(std::make_unique<PlanStore>(folder)),
      m_allowed(trusted()), m_queue(std::make_unique<SendQueue>(QStringLiteral("send")))
{
    // The timer holds the planner weakly and hops to the GUI thread's queue to tick, like a
    // task on the main thread: a firing that lands after the planner is gone does nothing.
    // Precise: a coarse timer may fire up to 5% early, and the first tick is promised at 15 s.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(int(tickSeconds * 1000));
    connect(&m_timer, &QTimer::timeout, this, [planner = QPointer<Planner>(this)] {
        QMetaObject::invokeMethod(
            planner.get(),
            [planner] {
                if (planner)
                    planner->tick();
            },
            Qt::QueuedConnection);
    });
    m_timer.start();
}

Planner::~Planner()
{
    stop();
}

void Planner::stop()
{
    m_timer.stop();
    // A job stops at its next wait rather than holding up the quit for the rest of its
    // recipients.
    m_stopSends.request_stop();
    m_queue.reset();
    writeStoppedSend();
}

void Planner::writeStoppedSend()
{
    if (!m_sending)
        return;
    bool ended = false;
    {
        const std::lock_guard lock(m_reportedMutex);
        ended = m_jobEnded;
    }
    writeReported();
    // A job the worker never started: every recipient was skipped.
    if (!ended) {
        m_store->setLog(m_store->log() + SendJob::run(m_sending->first, m_sending->second, {},
                                                      clock(), m_stopSends.get_token()));
    }
    m_sending.reset();
}

Clock& Planner::clock() const
{
    return m_platform.clock ? *m_platform.clock : SystemClock::shared();
}

// Asked once, at start, before any window shows; the tick asks without waiting.
bool Planner::trusted() const
{
    return m_platform.accessibility && m_platform.accessibility->isTrusted();
}

void Planner::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT busyChanged();
}

void Planner::send(const PlannedMessage& message, Instant at)
{
    if (!Channels::isWhatsApp(message.channel)) {
        handOver(message, at);
        return;
    }
    setBusy(true);
    m_sending = {message, at};
    {
        const std::lock_guard lock(m_reportedMutex);
        m_reported.clear();
        m_jobEnded = false;
    }
    // Stopped: the job never starts, and every recipient is logged as skipped.
    if (!m_queue) {
        writeStoppedSend();
        setBusy(false);
        return;
    }
    m_queue->post([this, message, at, sender = sender(SendJob::bundle(message.channel)),
                   clock = &clock(), stop = m_stopSends.get_token()] {
        // Each recipient's entry is written as soon as that recipient is done: a process that
        // ends mid-job (the display lost, a kill) keeps what already happened.
        SendJob::run(message, at, sender, *clock, stop, [this](const LogEntry& entry) {
            {
                const std::lock_guard lock(m_reportedMutex);
                m_reported.append(entry);
            }
            QMetaObject::invokeMethod(this, &Planner::writeReported, Qt::QueuedConnection);
        });
        {
            const std::lock_guard lock(m_reportedMutex);
            m_jobEnded = true;
        }
        QMetaObject::invokeMethod(this, &Planner::finishSend, Qt::QueuedConnection);
    });
}

void Planner::setSenders(SendJob::MakeSender makeSender)
{
    m_makeSender = std::move(makeSender);
}

SendJob::Sender Planner::sender(const QString& bundle) const
{
    if (m_makeSender)
        return m_makeSender(bundle);
    if (!m_platform.accessibility) {
        // Nothing to drive WhatsApp with: every recipient fails as without the permission.
        return [](const QString&, const std::optional<QString>&, const std::optional<QString>&) {
            return std::optional(SendError::noPermission());
        };
    }
    return SendJob::whatsApp(*m_platform.accessibility, clock(), m_stopSends.get_token())(bundle);
}

void Planner::writeReported()
{
    QList<LogEntry> entries;
    {
        const std::lock_guard lock(m_reportedMutex);
        entries = std::exchange(m_reported, {});
    }
    if (!entries.isEmpty())
        m_store->setLog(m_store->log() + entries);
}

void Planner::finishSend()
{
    {
        const std::lock_guard lock(m_reportedMutex);
        if (!m_jobEnded || !m_sending)
            return;
    }
    writeReported();
    m_sending.reset();
    setBusy(false);
    // The next job that waits starts now, not at the next tick.
    deliver(Calendar::current());
}

void Planner::handOver(const PlannedMessage& message, Instant at)
{
    // Without a desktop there is nothing to hand over to, and nothing is logged as handed over.
    if (m_platform.desktop)
        HandOver::run(message, at, *m_platform.desktop, clock(), *m_store);
}

void Planner::refreshAllowed()
{
    if (!m_platform.accessibility) {
        m_allowed = false;
        Q_EMIT allowedChanged();
        return;
    }
    if (m_askingTrust)
        return;
    m_askingTrust = true;
    m_platform.accessibility->askTrusted(this, [this](bool trusted) {
        m_askingTrust = false;
        m_allowed = trusted;
        Q_EMIT allowedChanged();
    });
}

void Planner::tick()
{
    refreshAllowed();

    // One calendar for the whole tick: a change of zone shows at the next one, 15 seconds on.
    const Calendar calendar = Calendar::current();
    keepAwakeIfNeeded(calendar);
    checkAhead(calendar);
    // Found even while a job runs: what falls due meanwhile waits for its turn, rather than be
    // found late and taken for missed.
    findDue(calendar);
    deliver(calendar);
    lookAgain();
}

void Planner::setLook(WaitingCheck::Look look)
{
    m_look = std::move(look);
}

WaitingCheck::Look Planner::look() const
{
    if (m_look)
        return m_look;
    if (!m_platform.accessibility)
        return [](const WaitingRow&) { return WaitingLook::unseen; };
    return WaitingCheck::whatsApp(*m_platform.accessibility, clock(), m_stopSends.get_token());
}

void Planner::lookAgain()
{
    if (m_busy || m_looking || !m_queue)
        return;
    const Instant now = clock().now();
    const QList<LogEntry> due = m_waiting.due(m_store->log(), now);
    if (due.isEmpty())
        return;
    for (const LogEntry& waiting : due)
        m_waiting.looked(waiting.id, now);
    m_looking = true;
    m_queue->post([this, due, look = look(), clock = &clock(), stop = m_stopSends.get_token()] {
        QList<LogEntry> outcomes;
        for (const LogEntry& waiting : due) {
            if (stop.stop_requested())
                break;
            if (auto outcome = WaitingCheck::outcome(waiting, look(*waiting.row), clock->now()))
                outcomes.append(*outcome);
        }
        QMetaObject::invokeMethod(
            this,
            [this, outcomes] {
                m_looking = false;
                if (!outcomes.isEmpty())
                    m_store->setLog(m_store->log() + outcomes);
            },
            Qt::QueuedConnection);
    });
}

void Planner::findDue(const Calendar& calendar)
{
    const Instant now = clock().now();
    const QList<PlannedMessage> messages = m_store->messages();
    m_occurrences.prune(messages);
    QHash<QUuid, Instant> missed;
    QList<LogEntry> entries;
    for (const PlannedMessage& message : messages) {
        if (m_due.contains(message.id) || recoverFromClockAhead(message, now, calendar))
            continue;
        const auto occurrence = due(message, now, calendar);
        if (!occurrence)
            continue;
        if (!occurrence->missed) {
            m_due.add(message, occurrence->when);
            continue;
        }
        missed.insert(message.id, occurrence->when);
        entries.append(failed(message, clock().now(), missedNote(occurrence->when)));
    }
    if (missed.isEmpty())
        return;
    // One save and one assignment, so that a wake after a long sleep gives one notice.
    mark(missed);
    m_store->setLog(m_store->log() + entries);
}

void Planner::deliver(const Calendar& calendar)
{
    const Instant now = clock().now();
    // A hand-over brings an app forward for the user: none while a job drives WhatsApp.
    while (!m_busy && handOverTurn(now)) {
        const auto due = takeDue(DueQueue::Lane::handOver, now, calendar);
        if (!due)
            break;
        if (!claim(due->first, due->second))
            continue;
        m_lastHandOver = now;
        handOver(due->first, due->second);
    }
    while (!m_busy) {
        const auto due = takeDue(DueQueue::Lane::whatsApp, now, calendar);
        if (!due)
            break;
        if (claim(due->first, due->second))
            send(due->first, due->second);
    }
}

bool Planner::handOverTurn(Instant now) const
{
    // A clock set back since counts as a turn: the pace must not stall for the difference.
    return !m_lastHandOver || now < *m_lastHandOver ||
           now - *m_lastHandOver >= handOverSpacingSeconds;
}

std::optional<std::pair<PlannedMessage, Instant>> Planner::takeDue(DueQueue::Lane lane, Instant now,
                                                                   const Calendar& calendar)
{
    while (const auto item = m_due.take(lane)) {
        const QList<PlannedMessage>& messages = m_store->messages();
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const auto& message) {
            return message.id == item->id;
        });
        // Deleted, paused, moved to another time or channel since: not what the user asks for
        // now. A tick finds it again if it is.
        if (found == messages.end() || found->paused || found->start != item->start ||
            !(found->rule == item->rule) || DueQueue::laneOf(*found) != lane)
            continue;
        // However long it waited, only its latest occurrence goes out.
        if (const auto when = latest(*found, now, calendar))
            return std::pair{*found, *when};
    }
    return std::nullopt;
}

bool Planner::claim(const PlannedMessage& message, Instant when)
{
    std::optional<QString> reason;
    // Unsaved, the claim is lost at a restart, and the occurrence would go out again.
    if (!mark({{message.id, when}}))
        reason =
            QCoreApplication::translate("Planner", "Not sent: the plan could not be saved, so this "
                                                   "occurrence could not be claimed.");
    else if (message.text.trimmed().isEmpty())
        reason = QCoreApplication::translate("Planner", "Not sent: this message has no text.");
    if (!reason)
        return true;
    m_store->setLog(m_store->log() + QList<LogEntry>{failed(message, clock().now(), *reason)});
    return false;
}

void Planner::keepAwakeIfNeeded(const Calendar& calendar)
{
    const Instant now = clock().now();
    const QList<PlannedMessage>& messages = m_store->messages();
    // A WhatsApp send to several people outlasts the look-back, and what waits its turn may wait
    // longer: the machine stays awake for them.
    const bool close = m_busy || !m_due.isEmpty() ||
                       std::any_of(messages.begin(), messages.end(), [&](const auto& message) {
                           if (message.paused)
                               return false;
                           const auto occurrence =
                               m_occurrences.next(message, now - keepAwakeBackSeconds, calendar);
                           return occurrence && *occurrence - now < keepAwakeAheadSeconds;
                       });
    if (!close) {
        m_assertion.reset();
        return;
    }
    if (!m_assertion && m_platform.keepAwake)
        m_assertion = m_platform.keepAwake->begin(
            QCoreApplication::translate("Planner", "A planned message is due"));
}

void Planner::checkAhead(const Calendar& calendar)
{
    if (!m_platform.desktop)
        return;
    const Instant now = clock().now();
    for (const PlannedMessage& message : m_store->messages()) {
        const bool whatsApp = Channels::isWhatsApp(message.channel);
        if (message.paused || (whatsApp && !m_platform.accessibility))
            continue;
        const auto occurrence = m_occurrences.next(message, now, calendar);
        if (!occurrence || *occurrence - now > PreCheck::aheadSeconds ||
            m_checkedAhead.value(message.id) == *occurrence)
            continue;
        m_checkedAhead.insert(message.id, *occurrence);
        if (!whatsApp) {
            // The handler lookup reads files only: quick enough for the GUI thread.
            if (const auto problem =
                    PreCheck::handOverProblem(message.channel, *m_platform.desktop))
                notifyAhead(message.title, PreCheck::notice(message, *occurrence - now, *problem));
            continue;
        }
        m_queue->post([this, message, ahead = *occurrence - now,
                       accessibility = m_platform.accessibility, clock = &clock(),
                       bundle = SendJob::bundle(message.channel), stop = m_stopSends.get_token(),
                       toGroup = std::any_of(message.recipients.begin(), message.recipients.end(),
                                             [](const Recipient& r) { return r.isGroup; })] {
            const std::optional<QString> problem =
                PreCheck::problem(*accessibility, *clock, bundle, toGroup, stop);
            if (!problem)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, title = message.title, text = PreCheck::notice(message, ahead, *problem)] {
                    notifyAhead(title, text);
                },
                Qt::QueuedConnection);
        });
    }
}

void Planner::notifyAhead(const QString& title, const QString& text)
{
    m_platform.desktop->notify(title.isEmpty() ? QStringLiteral("Quillon Vanta") : title, text);
}

std::optional<Planner::Due> Planner::due(const PlannedMessage& message, Instant now,
                                         const Calendar& calendar)
{
    if (message.paused)
        return std::nullopt;
    const auto last = latest(message, now, calendar);
    if (!last)
        return std::nullopt;
    return Due{*last, now - *last > missedAfterSeconds};
}

std::optional<Instant> Planner::latest(const PlannedMessage& message, Instant now,
                                       const Calendar& calendar)
{
    // Without a claimed occurrence the start itself can be the first.
    const Instant base = message.lastSent.value_or(message.start - 1.0);
    const auto first = m_occurrences.next(message, base, calendar);
    if (!first || *first > now)
        return std::nullopt;
    // Only the latest of the occurrences that passed unseen counts.
    Instant last = *first;
    for (auto n = m_occurrences.next(message, last, calendar); n && *n <= now;
         n = m_occurrences.next(message, last, calendar))
        last = *n;
    return last;
}

bool Planner::mark(const QHash<QUuid, Instant>& claims)
{
    QList<PlannedMessage> messages = m_store->messages();
    bool found = false;
    for (PlannedMessage& message : messages) {
        const auto claim = claims.constFind(message.id);
        if (claim == claims.cend())
            continue;
        message.lastSent = *claim;
        found = true;
    }
    if (!found)
        return false;
    m_store->setMessages(std::move(messages));
    return !m_store->saveProblem();
}

bool Planner::isClockAhead(const QString& note)
{
    return note.startsWith(QCoreApplication::translate("Planner", clockAheadSource)) ||
           note.startsWith(QLatin1StringView(clockAheadSource));
}

bool Planner::recoverFromClockAhead(const PlannedMessage& message, Instant now,
                                    const Calendar& calendar)
{
    if (message.paused || !message.lastSent || *message.lastSent - now <= clockAheadSeconds)
        return false;
    // A message whose claimed occurrence was its last (a one-off) went out and is finished:
    // counting it from now would send it again once the real clock reaches its time.
    if (!m_occurrences.next(message, *message.lastSent, calendar))
        return false;
    mark({{message.id, now}});
    LogEntry entry =
        failed(message, now,
               QCoreApplication::translate(
                   "Planner", "%1 when this message last went out (to %2). It is planned again "
                              "from now.")
                   .arg(QCoreApplication::translate("Planner", clockAheadSource),
                        DisplayText::df(*message.lastSent)));
    m_store->setLog(m_store->log() + QList<LogEntry>{entry});
    return true;
}
