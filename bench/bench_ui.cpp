// The window's speed: one keystroke in the editor (assignment, durable save, sidebar re-sorted
// and repainted) and start-up to the first window shown, over plans of realistic size.
#include "app/QuillonVantaApp.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/editor/Editor.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<PlannedMessage> samplePlan(int count, Instant now)
{
    const Repeat rules[] = {Repeat::never(),   Repeat::daily(),  Repeat::weekly({2, 4, 6}),
                            Repeat::monthly(), Repeat::yearly(), Repeat::everyDays(3)};
    QList<PlannedMessage> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        PlannedMessage m;
        m.title = QStringLiteral("Birthday of person %1").arg(i);
        m.text = QStringLiteral("Happy birthday {first}! Have a wonderful day, and all the best "
                                "for the year ahead.");
        // Starts spread over the past five years, so every rule searches a long way.
        m.start = now - double(i % 1826) * 86400.0 - double(i % 1440) * 60.0;
        m.rule = rules[i % 6];
        m.paused = i % 7 == 0;
        Recipient r;
        r.name = QStringLiteral("Person %1").arg(i);
        r.address = QStringLiteral("+31 6 %1").arg(10000000 + i);
        m.recipients = {r};
        messages.append(m);
    }
    return messages;
}

QList<LogEntry> sampleLog(int count, Instant now)
{
    QList<LogEntry> log;
    for (int i = 0; i < count; ++i) {
        LogEntry e;
        e.at = now - double(i) * 3600.0;
        e.title = QStringLiteral("Birthday of person %1").arg(i);
        e.to = QStringLiteral("Person %1").arg(i);
        e.note = QStringLiteral("Sent");
        log.append(e);
    }
    return log;
}

// A plan folder holding `count` messages and 500 log entries.
void seed(const QString& folder, int count)
{
    const Instant now = SystemClock::shared().now();
    PlanStore store(folder);
    store.setMessages(samplePlan(count, now));
    store.setLog(sampleLog(500, now));
}

Platform platform()
{
    Platform platform;
    platform.clock = &SystemClock::shared();
    return platform;
}

void keystroke(benchmark::State& state)
{
    QTemporaryDir folder;
    seed(folder.path(), int(state.range(0)));
    Planner planner(platform(), folder.path());
    MainWindow window(planner);
    window.show();
    window.setPick(planner.store().messages()[planner.store().messages().size() / 2].id);
    auto* text = window.editor()->findChild<QPlainTextEdit*>(QStringLiteral("textField"));
    text->setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(text, Qt::Key_A);
        QCoreApplication::processEvents();
    }
}

// The same keystroke in the app's own window, with the work a tray does at every change of the
// plan: its tooltip (the next message to go out) and its attention mark. Offscreen there is no
// tray to hang them on, so they are asked for as the tray asks.
void keystrokeWithTray(benchmark::State& state)
{
    QTemporaryDir folder;
    seed(folder.path(), int(state.range(0)));
    QuillonVantaApp app(platform(), QStringList{}, folder.path());
    MainWindow* window = app.openWindow();
    const auto& messages = app.planner().store().messages();
    window->setPick(messages[messages.size() / 2].id);
    auto* text = window->editor()->findChild<QPlainTextEdit*>(QStringLiteral("textField"));
    text->setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(text, Qt::Key_A);
        benchmark::DoNotOptimize(app.needsAttention());
        benchmark::DoNotOptimize(app.trayToolTip());
        QCoreApplication::processEvents();
    }
}

// One keystroke in the find field with the window shown: the list filtered and repainted. The
// text grows a letter at a time and is then cleared, as a person searches.
void findKeystroke(benchmark::State& state)
{
    QTemporaryDir folder;
    seed(folder.path(), int(state.range(0)));
    Planner planner(platform(), folder.path());
    MainWindow window(planner);
    window.show();
    auto* find = window.findChild<QLineEdit*>(QStringLiteral("findField"));
    find->setFocus();
    QCoreApplication::processEvents();
    const QString typed = QStringLiteral("person 12");
    for (auto _ : state) {
        if (find->text().size() == typed.size())
            find->clear();
        else
            QTest::keyClick(find, typed[find->text().size()].toLatin1());
        QCoreApplication::processEvents();
    }
}

void startup(benchmark::State& state)
{
    QTemporaryDir folder;
    seed(folder.path(), int(state.range(0)));
    for (auto _ : state) {
        auto app = std::make_unique<QuillonVantaApp>(platform(), QStringList{}, folder.path());
        MainWindow* window = app->openWindow();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The tick's share: every sort key afresh and the list re-sorted.
void sidebarTick(benchmark::State& state)
{
    QTemporaryDir folder;
    seed(folder.path(), int(state.range(0)));
    PlanStore store(folder.path());
    MessageListModel model(store, SystemClock::shared());
    for (auto _ : state)
        model.refresh();
}

} // namespace

BENCHMARK(keystroke)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(keystrokeWithTray)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(findKeystroke)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(startup)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(sidebarTick)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
