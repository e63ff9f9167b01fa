// A hand-over runs on the GUI thread: fill, link, clipboard, one log assignment (a durable save
// of the whole plan) and the notice. Measured with a plan of 1,000 messages and 500 log entries
// and with an empty one, against a desktop that does nothing, so the figures are this program's
// share of the pause.

#include "platform/Desktop.h"
#include "scheduler/HandOver.h"
#include "store/PlanStore.h"
#include "support/VirtualClock.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

class QuietDesktop final : public Desktop {
public:
    void copyToClipboard(const QString&) override {}
    std::optional<QString> handlerFor(const QString&) override { return QString(); }
    std::optional<LinkFailure> openLink(const QUrl&) override { return std::nullopt; }
    void bringToFront() override {}
    bool startsAtLogin() override { return false; }
    std::optional<QString> setStartAtLogin(bool) override { return std::nullopt; }
    void notify(const QString&, const QString&) override {}
    void notifyWithAction(const QString&, const QString&, const QString&,
                          std::function<void()>) override
    {}
    void requestNotificationPermission() override {}
};

const Instant occurrence = Instant::fromUnix(1741176000);

PlannedMessage email()
{
    PlannedMessage message = PlannedMessage::made(occurrence);
    message.title = QStringLiteral("Zoë's birthday");
    message.channel = Channel::email;
    message.text = QStringLiteral("Lieve {first},\nalles Gute zum Geburtstag am {day}! 🎉 — Привет");
    for (const char* address : {" anna@example.org ", "ben+family@example.org", "c@ex.org"}) {
        Recipient recipient;
        recipient.name = QStringLiteral("Anna Maria");
        recipient.address = QString::fromLatin1(address);
        message.recipients.append(recipient);
    }
    return message;
}

void handOver(benchmark::State& state)
{
    QTemporaryDir folder;
    PlanStore store(folder.path());
    const QList<PlannedMessage> messages(state.range(0), email());
    const QList<LogEntry> log(state.range(1), LogEntry{});
    store.setMessages(messages);
    store.setLog(log);
    Support::VirtualClock clock(occurrence);
    QuietDesktop desktop;
    const PlannedMessage message = email();
    for (auto _ : state) {
        HandOver::run(message, occurrence, desktop, clock, store);
        state.PauseTiming();
        store.setLog(log);
        state.ResumeTiming();
    }
}
BENCHMARK(handOver)->Args({0, 0})->Args({1000, 500})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
