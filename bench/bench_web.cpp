// WhatsApp Web in Chromium, on the look-alike page grown to about 3,000 accessible elements
// (380 chats): finding the composer through the page's own search, and a whole send to a group
// without the procedure's own waits (the time spent in the clock's sleeps is taken out). Runs
// inside tests/platform/a11y-session, which gives it an X server and the accessibility bus:
//   tests/platform/a11y-session build/bench/bench_web
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "platform/WebFixture.h"
#include "whatsapp/web/WebPage.h"
#include "whatsapp/web/WhatsAppWebSender.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QCoreApplication>
#include <QJsonArray>

namespace {

// The real clock, keeping count of how long it slept.
class CountingClock final : public Clock {
public:
    Instant now() const override { return SystemClock::shared().now(); }
    void sleep(double seconds) override
    {
        slept += std::max(0.0, seconds);
        SystemClock::shared().sleep(seconds);
    }
    double slept = 0;
};

struct Bench {
    AtspiAccessibility accessibility;
    std::unique_ptr<WebFixture> fixture;
    QString address;

    Bench()
    {
        accessibility.requestTrust();
        QJsonArray chats{QJsonObject{{QStringLiteral("name"), QStringLiteral("Family")}}};
        fixture = std::make_unique<WebFixture>(
            WebFixture::Browser::chromium,
            QJsonObject{{QStringLiteral("chats"), chats}, {QStringLiteral("filler"), 380}});
        if (!fixture->start(accessibility))
            qFatal("The browser did not show the page");
        address = fixture->address();
    }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

WebPage page()
{
    const auto found = WebPage::locate(bench().accessibility, bench().address);
    if (!std::holds_alternative<WebDocument>(found))
        qFatal("No page");
    return WebPage(bench().accessibility, std::get<WebDocument>(found));
}

void pageElements(benchmark::State& state)
{
    WebPage web = page();
    for (auto _ : state) {
        int count = 0;
        std::function<void(const ElementRef&)> walk = [&](const ElementRef& element) {
            ++count;
            for (const ElementRef& child :
                 bench()
                     .accessibility.elements(element, QStringLiteral("AXChildren"))
                     .value_or(QList<ElementRef>()))
                walk(child);
        };
        walk(web.document().element);
        state.counters["elements"] = count;
    }
}

void findComposer(benchmark::State& state)
{
    WebPage web = page();
    for (auto _ : state) {
        ElementRef composer = web.composer();
        if (!composer)
            state.SkipWithError("No composer: no chat open");
        benchmark::DoNotOptimize(composer);
    }
}

void wholeSend(benchmark::State& state)
{
    int sent = 0;
    for (auto _ : state) {
        CountingClock clock;
        WhatsAppWebSender sender(bench().address, bench().accessibility, clock);
        const auto start = std::chrono::steady_clock::now();
        const std::optional<SendError> error = sender.send(
            QStringLiteral("Benchmark %1").arg(++sent), std::nullopt, QStringLiteral("Family"));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (error)
            state.SkipWithError(error->description().toStdString().c_str());
        state.SetIterationTime(elapsed.count() - clock.slept);
        state.counters["waits_s"] = clock.slept;
    }
}

} // namespace

// The full walk is the reference the search is measured against.
BENCHMARK(pageElements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(wholeSend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(findComposer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench().fixture.reset();
    return 0;
}
