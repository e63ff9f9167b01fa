#include "plan/PlanUndo.h"
#include "plan/UndoStep.h"
#include "store/SamplePlan.h"

#include <benchmark/benchmark.h>

// What undo adds to every assignment of the plan: the list compared with the one before, and a
// step kept of what changed.
namespace {

void medians(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// One key typed in a title: the list copied and one message changed, as the editor assigns it.
void keystrokeStep(benchmark::State& state)
{
    const QList<PlannedMessage> was = Sample::messages(int(state.range(0)));
    QList<PlannedMessage> is = was;
    is[is.size() / 2].title += QStringLiteral("x");
    qsizetype kept = 0;
    for (auto _ : state) {
        const UndoStep step = UndoStep::between(was, is);
        kept = step.before.size() + step.after.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["messages kept"] = double(kept);
}
BENCHMARK(keystrokeStep)->Arg(1000)->Arg(10000)->Apply(medians);

// Undo of a delete of one message among many, without the save.
void undoDelete(benchmark::State& state)
{
    const QList<PlannedMessage> was = Sample::messages(int(state.range(0)));
    QList<PlannedMessage> is = was;
    is.removeAt(is.size() / 2);
    UndoStep step = UndoStep::between(was, is);
    for (auto _ : state)
        benchmark::DoNotOptimize(step.undo(is).size());
}
BENCHMARK(undoDelete)->Arg(10000)->Apply(medians);

} // namespace

BENCHMARK_MAIN();
