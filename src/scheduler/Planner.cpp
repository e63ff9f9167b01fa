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
#include <QPointer>
#include <QStringList>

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
    // A job stops at its next recipient rather than holding up the quit for the rest of them.
    m_stopSends.request_stop();
    m_queue.reset();
    writeStoppedSend();
}

void Planner::writeStoppedSend()
{
    if (!m_sending)
        return;
    std::optional<QList<LogEntry>> entries = takeFinished();
    // A job the worker never started: every recipient was skipped.
    if (!entries)
        entries =
            SendJob::run(m_sending->first, m_sending->second, {}, clock(), m_stopSends.get_token());
    m_store->setLog(m_store->log() + *entries);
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
    m_queue->post([this, message, at, sender = sender(SendJob::bundle(message.channel)),
                   clock = &clock(), stop = m_stopSends.get_token()] {
        QList<LogEntry> entries = SendJob::run(message, at, sender, *clock, stop);
        {
            const std::lock_guard lock(m_finishedMutex);
            m_finished = std::move(entries);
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
    return SendJob::whatsApp(*m_platform.accessibility, clock())(bundle);
}

std::optional<QList<LogEntry>> Planner::takeFinished()
{
    const std::lock_guard lock(m_finishedMutex);
    return std::exchange(m_finished, std::nullopt);
}

void Planner::finishSend()
{
    const std::optional<QList<LogEntry>> entries = takeFinished();
    if (!entries)
        return;
    m_sending.reset();
    m_store->setLog(m_store->log() + *entries);
    setBusy(false);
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
    if (m_busy)
        return;

    const Instant now = clock().now();
    const QList<PlannedMessage> messages = m_store->messages();
    m_occurrences.prune(messages);
    for (const PlannedMessage& message : messages) {
        if (recoverFromClockAhead(message, now))
            continue;
        const auto occurrence = due(message, now, calendar);
        if (!occurrence)
            continue;
        // Claimed and saved first: whatever happens next, it never goes out twice.
        mark(message.id, occurrence->when);
        if (occurrence->missed) {
            logMissed(message, occurrence->when);
            continue;
        }
        send(message, occurrence->when);
        return;
    }
}

void Planner::keepAwakeIfNeeded(const Calendar& calendar)
{
    const Instant now = clock().now();
    const QList<PlannedMessage>& messages = m_store->messages();
    // A WhatsApp send to several people outlasts the look-back: the machine stays awake for it.
    const bool close =
        m_busy || std::any_of(messages.begin(), messages.end(), [&](const auto& message) {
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
        m_assertion = m_platform.keepAwake->begin(QStringLiteral("A planned message is due"));
}

void Planner::checkAhead(const Calendar& calendar)
{
    if (!m_platform.accessibility || !m_platform.desktop)
        return;
    const Instant now = clock().now();
    for (const PlannedMessage& message : m_store->messages()) {
        if (message.paused || !Channels::isWhatsApp(message.channel))
            continue;
        const auto occurrence = m_occurrences.next(message, now, calendar);
        if (!occurrence || *occurrence - now > PreCheck::aheadSeconds ||
            m_checkedAhead.value(message.id) == *occurrence)
            continue;
        m_checkedAhead.insert(message.id, *occurrence);
        m_queue->post([this, message, ahead = *occurrence - now,
                       accessibility = m_platform.accessibility,
                       bundle = SendJob::bundle(message.channel)] {
            const std::optional<QString> problem = PreCheck::problem(*accessibility, bundle);
            if (!problem)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, title = message.title, text = PreCheck::notice(message, ahead, *problem)] {
                    m_platform.desktop->notify(
                        title.isEmpty() ? QStringLiteral("Quillon Vanta") : title, text);
                },
                Qt::QueuedConnection);
        });
    }
}

std::optional<Planner::Due> Planner::due(const PlannedMessage& message, Instant now,
                                         const Calendar& calendar)
{
    if (message.paused)
        return std::nullopt;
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
    return Due{last, now - last > missedAfterSeconds};
}

void Planner::mark(const QUuid& id, Instant when)
{
    QList<PlannedMessage> messages = m_store->messages();
    const auto found =
        std::find_if(messages.begin(), messages.end(),
                     [&id](const PlannedMessage& message) { return message.id == id; });
    if (found == messages.end())
        return;
    found->lastSent = when;
    m_store->setMessages(std::move(messages));
}

bool Planner::recoverFromClockAhead(const PlannedMessage& message, Instant now)
{
    if (message.paused || !message.lastSent || *message.lastSent - now <= clockAheadSeconds)
        return false;
    mark(message.id, now);
    LogEntry entry;
    entry.at = now;
    entry.title = message.title;
    entry.to = DisplayText::names(message);
    entry.channel = message.channel;
    entry.ok = false;
    entry.note = clockAheadPrefix + QStringLiteral(" when this message last went out (to %1). It "
                                                   "is planned again from now.")
                                        .arg(DisplayText::df(*message.lastSent));
    m_store->setLog(m_store->log() + QList<LogEntry>{entry});
    return true;
}

void Planner::logMissed(const PlannedMessage& message, Instant when)
{
    LogEntry entry;
    entry.at = clock().now();
    entry.title = message.title;
    entry.to = DisplayText::names(message);
    entry.channel = message.channel;
    entry.ok = false;
    entry.note = PlatformWords::missedPrefix() + DisplayText::df(when) +
                 QStringLiteral(". Not sent. Use Send now if it is still wanted.");
    QList<LogEntry> log = m_store->log();
    log.append(entry);
    m_store->setLog(std::move(log));
}
