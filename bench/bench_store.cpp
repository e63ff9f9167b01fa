#include "store/DurableFile.h"
#include "store/EncodingCache.h"
#include "store/PlanFile.h"
#include "store/PlanStore.h"
#include "store/SamplePlan.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Every edit of the plan costs one save: both lists encoded and written durably (fdatasync and
// a folder fsync included), so these run against the real disk in the system's temporary folder.
namespace {

constexpr int logEntries = 500;

void medians(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

void writePlan(const QString& folder, int messages)
{
    PlanStore store(folder);
    store.setLog(Sample::log(logEntries));
    store.setMessages(Sample::messages(messages));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One assignment: encode and durable write of the messages and 500 log entries.
void save(benchmark::State& state)
{
    QTemporaryDir dir;
    PlanStore store(dir.path());
    store.setLog(Sample::log(logEntries));
    const auto messages = Sample::messages(int(state.range(0)));
    for (auto _ : state)
        store.setMessages(messages);
    state.counters["file bytes"] = double(QFileInfo(store.url()).size());
}
BENCHMARK(save)->Arg(1000)->Arg(10000)->Apply(medians);

// The encoding alone, the part of a save that is not the disk's, into an array kept between
// saves as the store keeps it.
void encode(benchmark::State& state)
{
    const PlanFile::Saved saved{Sample::messages(int(state.range(0))), Sample::log(logEntries)};
    QByteArray bytes;
    for (auto _ : state) {
        PlanFile::encode(saved, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(encode)->Arg(1000)->Arg(10000)->Apply(medians);

// The encoding after an edit of one message, as a store makes it: the other messages' forms are
// reused from the previous save.
void encodeAfterEdit(benchmark::State& state)
{
    PlanFile::Saved saved{Sample::messages(int(state.range(0))), Sample::log(logEntries)};
    QByteArray bytes;
    EncodingCache cache;
    PlanFile::encode(saved, bytes, cache);
    PlannedMessage& edited = saved.messages[saved.messages.size() / 2];
    for (auto _ : state) {
        edited.title.append(u'a');
        PlanFile::encode(saved, bytes, cache);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["reused"] = double(cache.reused());
}
BENCHMARK(encodeAfterEdit)->Arg(1000)->Arg(10000)->Apply(medians);

// The disk's part alone: temporary file, fdatasync, rename, folder fsync.
void durableWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    const auto bytes =
        PlanFile::encode({Sample::messages(int(state.range(0))), Sample::log(logEntries)});
    for (auto _ : state)
        benchmark::DoNotOptimize(DurableFile::write(path, *bytes));
}
BENCHMARK(durableWrite)->Arg(1000)->Arg(10000)->Apply(medians);

// Reading the file whole and decoding it: the load step at start.
void load(benchmark::State& state)
{
    QTemporaryDir dir;
    writePlan(dir.path(), int(state.range(0)));
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    for (auto _ : state) {
        auto decoded = PlanFile::decode(contents(path));
        if (!std::holds_alternative<PlanFile::Saved>(decoded))
            state.SkipWithError("the plan did not decode");
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(load)->Arg(10000)->Apply(medians);

// A whole start of the store: load, then the rewrite that every start makes.
void start(benchmark::State& state)
{
    QTemporaryDir dir;
    writePlan(dir.path(), int(state.range(0)));
    for (auto _ : state) {
        PlanStore store(dir.path());
        benchmark::DoNotOptimize(store.messages().size());
    }
}
BENCHMARK(start)->Arg(10000)->Apply(medians);

} // namespace

BENCHMARK_MAIN();
