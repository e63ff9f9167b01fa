// The list parser's speed, and the import preview's over 100,000 rows: opening it (the file
// read, decoded and split on the worker, the table shown), changing a column choice, adding the
// rows to the plan with one durable save, and the whole import as the user waits for it in the
// window. A vCard file of 10,000 contacts with photos, previewed.
#include "listimport/DateReader.h"
#include "listimport/ListImport.h"
#include "listimport/Loaded.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "support/Wall.h"
#include "ui/import/ImportPreviewDialog.h"
#include "ui/window/MainWindow.h"

#include <array>
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>
#include <utility>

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

constexpr int previewRows = 100'000;

const Calendar& amsterdam()
{
    static const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
    return calendar;
}

Instant benchNow()
{
    return Support::wall(amsterdam(), 2026, 3, 3, 10, 15);
}

// An address-book export of 100,000 people: e-mail and phone columns, dotted birthdays.
const QString& previewFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QString text = QStringLiteral("Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,"
                                      "Phone 1 - Value,Message,Birthday,Anniversary\n");
        text.reserve(previewRows * 120);
        for (int i = 0; i < previewRows; ++i) {
            const QString day = QString::number(i % 28 + 1);
            const QString month = QString::number(i / 28 % 12 + 1);
            text += QStringLiteral("Person %1,* Home,person%1@example.org,Mobile,+31 6 %2,"
                                   "Happy birthday {first}!,%3.%4.%5,%3/%4/%6\n")
                        .arg(i)
                        .arg(10'000'000 + i)
                        .arg(day, month, QString::number(1940 + i % 70),
                             QString::number(2000 + i % 20));
        }
        const QString file = folder.filePath(QStringLiteral("people.csv"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
            std::abort();
        return file;
    }();
    return path;
}

// The dialog opened and loaded, its table painted.
std::unique_ptr<ImportPreviewDialog> openPreview()
{
    auto dialog = std::make_unique<ImportPreviewDialog>(previewFile(), QList<PlannedMessage>(),
                                                        amsterdam(), benchNow());
    dialog->show();
    while (!dialog->preview())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    dialog->grab();
    return dialog;
}

void openPreview(benchmark::State& state)
{
    previewFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(openPreview());
}
BENCHMARK(openPreview)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);

// The address column flipped between the e-mail and phone values, then the date column between
// the two date columns; the table repainted.
void changeColumn(benchmark::State& state)
{
    const auto dialog = openPreview();
    const char* box = state.range(0) == 0 ? "addressColumn" : "dateColumn";
    auto* combo = dialog->findChild<QComboBox*>(QString::fromLatin1(box));
    const int step = state.range(0) == 0 ? 2 : 1;
    const std::array choices{combo->currentIndex(), combo->currentIndex() + step};
    int flip = 0;
    for (auto _ : state) {
        combo->setCurrentIndex(choices[size_t(++flip % 2)]);
        dialog->grab();
    }
    state.SetLabel(box);
}
BENCHMARK(changeColumn)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The process's peak resident memory so far, in MB (VmHWM): run one load per process to read it.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// A file read, split and previewed on this thread, as the worker does; the file's size and the
// peak memory are reported beside the time.
void load(benchmark::State& state, QByteArray bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0)
            std::abort();
    }
    const double fileMegabytes = double(bytes.size()) / (1024 * 1024);
    bytes = QByteArray(); // not part of the load's peak
    for (auto _ : state) {
        const ListImport::Loaded loaded =
            ListImport::load({path, std::nullopt, {}, {}, amsterdam(), benchNow()}, {});
        benchmark::DoNotOptimize(loaded.preview ? loaded.preview->rowCount() : 0);
    }
    state.counters["fileMB"] = fileMegabytes;
    state.counters["peakMB"] = peakMegabytes();
}

// A 20 MB list of tiny cells (5 million rows): the worst case for the table's memory.
void loadTinyCells(benchmark::State& state)
{
    QByteArray bytes = "Name,Phone\n";
    bytes.reserve(20'000'000);
    while (bytes.size() < 20'000'000)
        bytes += "a,1\n";
    load(state, std::move(bytes));
}
BENCHMARK(loadTinyCells)->Unit(benchmark::kMillisecond)->Iterations(1);

// A file of one line just under the size limit: one huge cell (0) or 50 million tiny ones (1).
void loadOneLine(benchmark::State& state)
{
    constexpr qsizetype size = 99'000'000;
    QByteArray bytes = "Name,Phone,";
    bytes.reserve(size);
    const QByteArray fill = state.range(0) == 0 ? "xxxx" : "a,b,";
    while (bytes.size() < size)
        bytes += fill;
    load(state, std::move(bytes));
}
BENCHMARK(loadOneLine)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The ticked rows made into messages and added to an empty plan in one assignment.
void importRows(benchmark::State& state)
{
    const auto dialog = openPreview();
    QTemporaryDir folder;
    PlanStore store(folder.path());
    for (auto _ : state) {
        QList<PlannedMessage> messages = store.messages();
        messages.append(dialog->preview()->checkedMessages());
        store.setMessages(std::move(messages));
        state.PauseTiming();
        if (store.messages().size() != previewRows)
            std::abort();
        store.setMessages({});
        state.ResumeTiming();
    }
}
BENCHMARK(importRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);

// The CPU time of the whole process, every thread of it, in seconds.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's page faults so far: each is a first touch of fresh memory, which on a virtual
// machine costs about as much as the work done in it.
double processPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

// Presses what the user presses while the window's import runs: Import once the rows show, and
// "Add Them" when more than 10,000 ask first.
void pressThrough(QTimer& poll, MainWindow& window)
{
    // Clicked from the event loop, not from the timer's slot: the question's loop runs inside
    // the click, and a timer never fires again while its own slot runs.
    const auto press = [](QAbstractButton* button) {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    };
    QObject::connect(&poll, &QTimer::timeout, &window, [&window, press, pressed = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && pressed == 1) {
            ++pressed;
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::AcceptRole)
                    press(button);
            }
            return;
        }
        auto* dialog = window.findChild<ImportPreviewDialog*>();
        if (pressed == 0 && dialog && dialog == modal && dialog->preview()) {
            ++pressed;
            press(dialog->findChild<QPushButton*>(QStringLiteral("importButton")));
        }
    });
    poll.start(1);
}

// The import as the user waits for it, in real time: the window's Import, the file read and
// split on the worker, the preview shown, Import and the large-import question answered, the
// rows added with one save and the list redrawn. The process's CPU time over all its threads is
// reported beside it (cpuS), the worker's included, its page faults (faults), and the real time
// of the process's first import (firstS).
void importInWindow(benchmark::State& state)
{
    previewFile();
    Platform platform;
    platform.clock = &SystemClock::shared();
    double cpu = 0;
    double faults = 0;
    // The first import of the process, as a user's single import meets a heap not yet grown.
    double first = -1;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        Planner planner(platform, folder.path());
        MainWindow window(planner);
        window.setFileChooser([](QWidget*) { return std::optional<QString>(previewFile()); });
        window.show();
        QCoreApplication::processEvents();
        QTimer poll;
        pressThrough(poll, window);
        const double before = processCpuSeconds();
        const double faultsBefore = processPageFaults();
        QElapsedTimer wall;
        wall.start();
        state.ResumeTiming();
        window.importList();
        window.grab();
        state.PauseTiming();
        if (first < 0)
            first = double(wall.nsecsElapsed()) / 1e9;
        cpu += processCpuSeconds() - before;
        faults += processPageFaults() - faultsBefore;
        if (planner.store().messages().size() != previewRows)
            std::abort();
        state.ResumeTiming();
    }
    state.counters["cpuS"] = cpu / double(state.iterations());
    state.counters["faults"] = faults / double(state.iterations());
    state.counters["firstS"] = first;
}
BENCHMARK(importInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Cancel pressed while the 100,000-row file loads: how long the window waits for it, in real
// time. The reading thread is let go, not joined.
void cancelWhileLoading(benchmark::State& state)
{
    previewFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<ImportPreviewDialog>(previewFile(), QList<PlannedMessage>(),
                                                            amsterdam(), benchNow());
        dialog->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dialog->reject();
        dialog.reset();
    }
}
BENCHMARK(cancelWhileLoading)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->Iterations(1);

constexpr int vCards = 10'000;

// 10,000 contacts as a phone exports them (vCard 3.0, folded lines), each with a 2 KB photo.
QByteArray vCardFile()
{
    QByteArray photo(2048, 'A');
    QByteArray bytes;
    bytes.reserve(vCards * 2600);
    for (int i = 0; i < vCards; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person " + n + ";Ann;;;\r\nFN:Ann Person " + n +
                 "\r\nTEL;TYPE=HOME,VOICE:+31 20 " + QByteArray::number(5'000'000 + i) +
                 "\r\nTEL;TYPE=CELL,VOICE:+31 6 " + QByteArray::number(10'000'000 + i) +
                 "\r\nEMAIL;TYPE=INTERNET:ann" + n + "@example.org\r\nBDAY:19" +
                 QByteArray::number(40 + i % 60) + "-0" + QByteArray::number(i % 9 + 1) + "-1" +
                 QByteArray::number(i % 9) + "\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
        for (qsizetype at = 0; at < photo.size(); at += 74)
            bytes += (at ? "\r\n " : "") + photo.mid(at, 74);
        bytes += "\r\nEND:VCARD\r\n";
    }
    return bytes;
}

// The vCard file read, turned into a list and previewed on this thread, as the worker does;
// the file's size and the peak memory beside the time.
void loadVCards(benchmark::State& state)
{
    load(state, vCardFile());
}
BENCHMARK(loadVCards)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same in the dialog, as the user sees it: opened, the worker's load, the table painted.
void openVCardPreview(benchmark::State& state)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("contacts.vcf"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(vCardFile()) < 0)
            std::abort();
    }
    for (auto _ : state) {
        ImportPreviewDialog dialog(path, {}, amsterdam(), benchNow());
        dialog.show();
        while (!dialog.preview())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        dialog.grab();
        if (dialog.preview()->rowCount() != vCards)
            std::abort();
    }
}
BENCHMARK(openVCardPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->Iterations(1);

} // namespace
