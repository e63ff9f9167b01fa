// WhatsApp Web in a browser (QV_BROWSER: chromium, the default, or firefox), on the look-alike
// page grown to about 3,000 accessible elements (380 chats), serving one tab at a time as the
// real page does (QV_ONE_TAB: "new", the default, the newer tab gives way; "old" the older):
// finding the composer through the page's own search, a whole send to a group, and two jobs, 20
// persons by their send links and 5 groups through the list, each timed per recipient without
// the procedure's own waits (the time spent in the clock's sleeps is taken out), with the tabs
// left at the end (goal: one) and how much the browser's processes grew (the resident memory of
// its process tree). Runs inside tests/platform/a11y-session, which gives it an X server and
// the accessibility bus:
//   QV_BROWSER=firefox tests/platform/a11y-session build/bench/bench_web
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "platform/WebFixture.h"
#include "whatsapp/web/WebPage.h"
#include "whatsapp/web/WhatsAppWebSender.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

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

constexpr int persons = 20;
constexpr int groups = 5;
// With the job's chats, 380 chats in all.
constexpr int fillerChats = 380 - persons - groups;

QString personName(int i)
{
    return QStringLiteral("Person %1").arg(i);
}

QString personPhone(int i)
{
    return QStringLiteral("316120000%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString groupName(int i)
{
    return i == 1 ? QStringLiteral("Family") : QStringLiteral("Group %1").arg(i);
}

struct Bench {
    AtspiAccessibility accessibility;
    std::unique_ptr<WebFixture> fixture;
    QString address;

    Bench()
    {
        accessibility.requestTrust();
        QJsonArray chats;
        for (int i = 1; i <= groups; ++i)
            chats.append(QJsonObject{{QStringLiteral("name"), groupName(i)}});
        for (int i = 1; i <= persons; ++i)
            chats.append(QJsonObject{{QStringLiteral("name"), personName(i)},
                                     {QStringLiteral("phone"), personPhone(i)}});
        const WebFixture::Browser browser = qEnvironmentVariable("QV_BROWSER") == u"firefox"
                                                ? WebFixture::Browser::firefox
                                                : WebFixture::Browser::chromium;
        const QString oneTab = qEnvironmentVariable("QV_ONE_TAB", QStringLiteral("new"));
        fixture = std::make_unique<WebFixture>(browser,
                                               QJsonObject{{QStringLiteral("chats"), chats},
                                                           {QStringLiteral("filler"), fillerChats},
                                                           {QStringLiteral("oneTab"), oneTab}});
        if (!fixture->start(accessibility))
            qFatal("The browser did not show the page");
        address = fixture->address();
    }
};

// The resident memory of a process and all its descendants, in MiB.
double treeRss(qint32 root)
{
    QHash<qint32, QList<qint32>> children;
    QHash<qint32, double> rss;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint32 pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                children[line.mid(5).trimmed().toInt()] << pid;
            else if (line.startsWith("VmRSS:"))
                rss[pid] = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    double total = 0;
    QList<qint32> pending{root};
    while (!pending.isEmpty()) {
        const qint32 pid = pending.takeLast();
        total += rss.value(pid);
        pending << children.value(pid);
    }
    return total;
}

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

// One job: each recipient sent to in turn by one sender, as the worker does.
void job(benchmark::State& state, int count, bool byPhone)
{
    for (auto _ : state) {
        // The page settles after the benchmarks before.
        QTest::qWait(2000);
        const double rssBefore = treeRss(bench().fixture->pid());
        CountingClock clock;
        WhatsAppWebSender sender(bench().address, bench().accessibility, clock);
        const auto start = std::chrono::steady_clock::now();
        int failed = 0;
        for (int i = 1; i <= count; ++i) {
            const QString text = QStringLiteral("Job message %1").arg(i);
            const std::optional<SendError> error =
                byPhone ? sender.send(text, personPhone(i), personName(i))
                        : sender.send(text, std::nullopt, groupName(i));
            failed += error ? 1 : 0;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        QTest::qWait(2000);
        state.SetIterationTime(elapsed.count() - clock.slept);
        state.counters["per_recipient_ms"] = 1000 * (elapsed.count() - clock.slept) / count;
        state.counters["per_recipient_with_waits_ms"] = 1000 * elapsed.count() / count;
        state.counters["failed"] = failed;
        state.counters["tabs_left"] = bench().fixture->pageTabs(bench().accessibility);
        state.counters["rss_growth_MiB"] = treeRss(bench().fixture->pid()) - rssBefore;
    }
}

void personJob(benchmark::State& state)
{
    job(state, persons, true);
}

void groupJob(benchmark::State& state)
{
    job(state, groups, false);
}

} // namespace

// The full walk is the reference the search is measured against.
BENCHMARK(pageElements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(wholeSend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(findComposer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(personJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(groupJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench().fixture.reset();
    return 0;
}
