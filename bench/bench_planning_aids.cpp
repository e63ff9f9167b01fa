// The editor's planning aids: the next-times list and the filled-text preview, computed and
// shown again on every change of a field, so each must fit well inside a frame (under 5 ms).
#include "model/Calendar.h"
#include "model/FilledPreview.h"
#include "model/NextTimes.h"
#include "platform/SystemClock.h"
#include "store/PlanStore.h"
#include "support/Wall.h"
#include "ui/editor/FilledPreviewView.h"
#include "ui/editor/NextTimesView.h"
#include "ui/list/MessageListModel.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

namespace {

const Repeat rules[] = {Repeat::never(),   Repeat::daily(),  Repeat::weekly({2, 5}),
                        Repeat::monthly(), Repeat::yearly(), Repeat::everyDays(3)};

// A message started years back on the 31st at 02:30, so the list meets clamped days and the
// spring gap where the rule allows.
PlannedMessage sample(const Calendar& calendar, int rule)
{
    PlannedMessage m;
    m.start = Support::wall(calendar, 2001, 3, 31, 2, 30);
    m.rule = rules[rule];
    m.text = QStringLiteral("Hello {first}, see you on {day} {date}.");
    for (const char* name : {"Ann Smith", "Bob"}) {
        Recipient r;
        r.name = QString::fromLatin1(name);
        r.address = QStringLiteral("+31 6 1234 5678");
        m.recipients.append(r);
    }
    return m;
}

void nextTimes(benchmark::State& state)
{
    const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
    const PlannedMessage m = sample(calendar, int(state.range(0)));
    const Instant now = Support::wall(calendar, 2026, 3, 20, 12, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(NextTimes::list(m, now, calendar));
}

void preview(benchmark::State& state)
{
    const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
    const PlannedMessage m = sample(calendar, 3);
    const Instant now = Support::wall(calendar, 2026, 3, 20, 12, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(FilledPreview::list(m, now, calendar));
}

// Both as the editor shows them: computed, labels set, laid out.
void shown(benchmark::State& state)
{
    const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
    PlannedMessage m = sample(calendar, 2);
    const Instant now = Support::wall(calendar, 2026, 3, 20, 12, 0);
    NextTimesView times;
    FilledPreviewView filled;
    times.show();
    filled.show();
    int i = 0;
    for (auto _ : state) {
        m.text = QStringLiteral("Hello {first}, %1").arg(++i);
        times.display(m, now, calendar);
        filled.display(m, now, calendar);
        QCoreApplication::processEvents();
    }
}

// One keystroke in the find field over 10,000 messages: filter and list rebuilt.
void findKeystroke(benchmark::State& state)
{
    const Calendar calendar = Calendar::current();
    QTemporaryDir folder;
    PlanStore store(folder.path());
    QList<PlannedMessage> messages;
    for (int i = 0; i < 10000; ++i) {
        PlannedMessage m = sample(calendar, i % 6);
        m.title = QStringLiteral("Birthday of person %1").arg(i);
        m.recipients[1].name = QStringLiteral("Person %1").arg(i);
        messages.append(m);
    }
    store.setMessages(messages);
    MessageListModel model(store, SystemClock::shared());
    const QString typed[] = {QStringLiteral("p"), QStringLiteral("pe"), QStringLiteral("per"),
                             QStringLiteral("person 1"), QStringLiteral("")};
    int i = 0;
    for (auto _ : state)
        model.setFilter(typed[i++ % 5]);
}

} // namespace

BENCHMARK(findKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(nextTimes)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(preview)->Unit(benchmark::kMicrosecond);
BENCHMARK(shown)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);
