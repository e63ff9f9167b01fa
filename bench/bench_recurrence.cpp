#include "model/Calendar.h"
#include "model/Recurrence.h"
#include "support/Wall.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

// The next occurrence of a message that started 100 years ago, asked at instants spread over a
// year (near daylight-saving changes too) so that every call does the whole work.
void next(benchmark::State& state, Repeat rule)
{
    const Calendar calendar = Support::calendar("Europe/Amsterdam");
    const Instant start = Support::wall(calendar, 1925, 3, 31, 8, 30);
    std::array<Instant, 64> afters{};
    for (std::size_t i = 0; i < afters.size(); ++i)
        afters[i] = Support::wall(calendar, 2025, 3, 1, 12) + double(i) * 5.7 * 86400;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Recurrence::next(start, rule, afters[i], calendar));
        i = (i + 1) % afters.size();
    }
}

} // namespace

BENCHMARK_CAPTURE(next, daily, Repeat::daily());
BENCHMARK_CAPTURE(next, everyDays3, Repeat::everyDays(3));
BENCHMARK_CAPTURE(next, monthly, Repeat::monthly());
BENCHMARK_CAPTURE(next, yearly, Repeat::yearly());
BENCHMARK_CAPTURE(next, weeklyMonWed, Repeat::weekly({2, 4}));
BENCHMARK_CAPTURE(next, weeklyEmpty, Repeat::weekly({}));
BENCHMARK_CAPTURE(next, once, Repeat::never());

BENCHMARK_MAIN();
