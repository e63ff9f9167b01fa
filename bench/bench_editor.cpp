// The editor with a thousand recipients: opening it, and adding, removing or typing in one row
// (assignment, durable save and the rows brought up to date), each of which must fit a frame.
// Rows beyond the first few dozen follow over later turns of the event loop: `open` is the
// time until the editor is shown and takes input, `openEveryRow` until the last row is there.
#include "plan/Attention.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorRecipientList.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

PlannedMessage crowded(int recipients)
{
    PlannedMessage m;
    m.title = QStringLiteral("Street party");
    m.text = QStringLiteral("Hello {first}, the party starts at five.");
    m.start = SystemClock::shared().now() + 86400.0;
    for (int i = 0; i < recipients; ++i) {
        Recipient r;
        r.name = QStringLiteral("Neighbour %1").arg(i);
        r.address = QStringLiteral("+31 6 %1").arg(10000000 + i);
        m.recipients.append(r);
    }
    return m;
}

// A planner over a plan of one message with `recipients` recipients.
struct Plan {
    QTemporaryDir folder;
    Planner planner;
    PlannedMessage message;
    Attention attention{planner.store()};

    explicit Plan(int recipients)
        : planner(Platform{&SystemClock::shared(), nullptr, nullptr, nullptr}, folder.path()),
          message(crowded(recipients))
    {
        planner.store().setMessages({message});
    }
};

qsizetype rowCount(const Editor& editor)
{
    return editor.findChild<EditorRecipientList*>()->rowCount();
}

// The editor as the window shows it: sized, bound and laid out; with `everyRow`, once all the
// rows are there.
struct Shown {
    Editor editor;

    Shown(Plan& plan, bool everyRow = true) : editor(plan.planner, plan.attention)
    {
        editor.resize(760, 700);
        editor.bind(plan.message.id, false);
        editor.show();
        QCoreApplication::processEvents();
        while (everyRow && rowCount(editor) < plan.message.recipients.size())
            QCoreApplication::processEvents();
    }
};

QWidget* row(const Editor& editor, int index)
{
    return editor.findChildren<QWidget*>(QStringLiteral("recipientRow"))[index];
}

void open(benchmark::State& state)
{
    Plan plan(int(state.range(0)));
    for (auto _ : state) {
        auto shown = std::make_unique<Shown>(plan, state.range(1) != 0);
        state.PauseTiming();
        shown.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void add(benchmark::State& state)
{
    Plan plan(int(state.range(0)));
    Shown shown(plan);
    auto* button = shown.editor.findChild<QPushButton*>(QStringLiteral("addRecipient"));
    for (auto _ : state) {
        button->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        plan.planner.store().setMessages({plan.message});
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void remove(benchmark::State& state)
{
    Plan plan(int(state.range(0)));
    Shown shown(plan);
    for (auto _ : state) {
        state.PauseTiming();
        auto* button = row(shown.editor, 0)->findChild<QToolButton*>();
        state.ResumeTiming();
        button->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plan.planner.store().setMessages({plan.message});
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void type(benchmark::State& state)
{
    Plan plan(int(state.range(0)));
    Shown shown(plan);
    auto* name = row(shown.editor, int(state.range(0)) / 2)
                     ->findChild<QLineEdit*>(QStringLiteral("recipientName"));
    name->setFocus();
    for (auto _ : state) {
        QTest::keyClick(name, Qt::Key_A);
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(open)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(open)
    ->Name("openEveryRow")
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(add)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(remove)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(type)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
