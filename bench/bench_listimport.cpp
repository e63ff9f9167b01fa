// The list parser's speed, and the import preview's over 100,000 rows: opening it (the file
// read, decoded and split on the worker, the table shown), changing a column choice, and adding
// the rows to the plan with one durable save.
#include "listimport/DateReader.h"
#include "listimport/ListImport.h"
#include "listimport/Loaded.h"
#include "store/PlanStore.h"
#include "support/Wall.h"
#include "ui/import/ImportPreviewDialog.h"

#include <array>
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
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

} // namespace
