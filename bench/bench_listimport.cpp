#include "listimport/DateReader.h"
#include "listimport/ListImport.h"
#include "support/Wall.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

// One date style for every row, each row a different date: the first pattern tried, the last
// pattern with a year, and a text that all eight patterns refuse. %1 day, %2 month, %3 year.
constexpr std::array dateStyles{"%1-%2-%3", "%3-%2-%1 14:30", "March %1"};

QString list(int rows, const char* dateStyle)
{
    QString text = QStringLiteral("Name,Phone,Message,Birthday\n");
    text.reserve(rows * 64);
    for (int i = 0; i < rows; ++i) {
        const QString day = QString::number(i % 28 + 1).rightJustified(2, u'0');
        const QString month = QString::number(i / 28 % 12 + 1).rightJustified(2, u'0');
        const QString year = QString::number(1900 + i / 336);
        text += QStringLiteral("Person %1,+31 6 %2,Happy birthday {first}!,").arg(i).arg(i);
        text += QString::fromLatin1(dateStyle).arg(day, month, year);
        text += u'\n';
    }
    return text;
}

void parseList(benchmark::State& state)
{
    const QString text = list(100'000, dateStyles[state.range(0)]);
    const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
    const Instant now = Support::wall(calendar, 2025, 6, 15, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(ListImport::parse(text, calendar, now));
    state.SetLabel(dateStyles[state.range(0)]);
}
BENCHMARK(parseList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5);

void splitList(benchmark::State& state)
{
    const QString text = list(100'000, dateStyles[0]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ListImport::split(text));
}
BENCHMARK(splitList)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Why readers are kept: building one costs eight ICU formatters.
void buildReader(benchmark::State& state)
{
    for (auto _ : state)
        ListImport::DateReader reader;
}
BENCHMARK(buildReader)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void readDate(benchmark::State& state)
{
    ListImport::DateReader reader;
    const QString text = QStringLiteral("05-03-1990");
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(text));
}
BENCHMARK(readDate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
