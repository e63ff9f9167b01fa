#include "model/Calendar.h"
#include "model/Recurrence.h"
#include "scheduler/Planner.h"
#include "support/FakeKeepAwake.h"
#include "support/VirtualClock.h"
#include "support/Wall.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// 10,000 unpaused messages of every rule kind, started up to 100 years ago, each already sent
// at its latest occurrence and none due within the next hour and a half. The tick runs at
// 03:00 in Amsterdam; every message goes out between 06:00 and 23:59.
struct Plan {
    Calendar calendar = Support::calendar("Europe/Amsterdam");
    Instant now = Support::wall(calendar, 2025, 3, 5, 3);
    QList<PlannedMessage> messages;

    Plan()
    {
        const std::array rules{Repeat::never(),        Repeat::daily(),    Repeat::everyDays(3),
                               Repeat::weekly({2, 4}), Repeat::weekly({}), Repeat::monthly(),
                               Repeat::yearly()};
        QRandomGenerator random(10'000);
        for (int i = 0; i < 10'000; ++i) {
            PlannedMessage message = PlannedMessage::made(
                Support::wall(calendar, 1925 + random.bounded(100), 1 + random.bounded(12),
                              1 + random.bounded(28), 6 + random.bounded(18), random.bounded(60)));
            message.rule = rules[i % rules.size()];
            message.lastSent = latestBefore(message);
            messages.append(message);
        }
    }

    std::optional<Instant> latestBefore(const PlannedMessage& message) const
    {
        // A one-off that ran long ago has only its start.
        std::optional<Instant> latest =
            message.start <= now ? std::optional(message.start) : std::nullopt;
        for (auto n = message.next(now - 400 * 86400.0, calendar); n && *n <= now;
             n = message.next(*n, calendar))
            latest = n;
        return latest;
    }
};

const Plan& plan()
{
    static const Plan plan;
    return plan;
}

struct Rig {
    QTemporaryDir folder;
    Support::VirtualClock clock{plan().now};
    Support::FakeKeepAwake keepAwake;
    Planner planner{Platform{&clock, nullptr, &keepAwake, nullptr}, folder.path()};

    Rig() { planner.store().setMessages(plan().messages); }
};

// Tick after tick, the clock moving 15 seconds each time, as in a running app.
void steadyTick(benchmark::State& state)
{
    Rig rig;
    int i = 0;
    for (auto _ : state) {
        rig.clock.set(plan().now + 15.0 * (i++ % 240));
        rig.planner.tick();
    }
    if (!rig.planner.store().log().isEmpty() || rig.keepAwake.begun() != 0)
        state.SkipWithError("a message was due");
}

// The first tick after start: nothing remembered yet.
void firstTick(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<Rig>();
        state.ResumeTiming();
        rig->planner.tick();
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(steadyTick)->Unit(benchmark::kMillisecond);
BENCHMARK(firstTick)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    setenv("TZ", "Europe/Amsterdam", 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
