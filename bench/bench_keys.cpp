// A 1,000-character group message typed as XTest keys on a German layout, through the real send
// procedure (its pauses included) into the GTK chat fixture's keyboard-only composer: characters
// per second, and whether the text that went out is exactly the one asked (a lost or wrong key
// keeps Send unpressed). One text the layout types plainly or with Shift, one with characters
// behind AltGr and on no key, which go through lent keys. Runs inside
// tests/platform/a11y-session, which gives it an X server and the accessibility bus:
//   tests/platform/a11y-session build/bench/bench_keys
#include "platform/ChatFixture.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "platform/XLayout.h"
#include "whatsapp/native/WhatsAppSender.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QCoreApplication>

namespace {

constexpr qsizetype length = 1000;

QString repeated(const QString& piece)
{
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

void sendThousandCharacters(benchmark::State& state, const QString& piece)
{
    if (!XLayout::set(QStringLiteral("de")) || !ChatFixture::registerLinkHandler())
        state.SkipWithError("No German layout or no desktop file");
    AtspiAccessibility accessibility;
    accessibility.requestTrust();
    WhatsAppSender sender(WhatsAppSender::whatsAppBundle, accessibility, SystemClock::shared());
    const QString text = repeated(piece);
    for (auto _ : state) {
        ChatFixture fixture(
            {QStringLiteral("--chat"), QStringLiteral("Family"), QStringLiteral("--key-composer")});
        if (!fixture.start(accessibility))
            state.SkipWithError("The chat fixture did not start");
        const auto start = std::chrono::steady_clock::now();
        const std::optional<SendError> error =
            sender.send(text, std::nullopt, QStringLiteral("Family"));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const auto sent = fixture.sent();
        state.counters["chars_per_s"] = double(text.toUcs4().size()) / elapsed.count();
        state.counters["exact"] = !error && sent.size() == 1 && sent.front().second == text;
        state.SetIterationTime(elapsed.count());
    }
    XLayout::set(QStringLiteral("us"));
}

} // namespace

BENCHMARK_CAPTURE(sendThousandCharacters, plain_and_shift,
                  QStringLiteral("Grüße aus Köln: Die Straße ist nass, Öl & Äpfel (3/4)! "))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(sendThousandCharacters, altgr_and_lent,
                  QStringLiteral("Mail an max@example.de, 12 € {a} [b] | ~ \\ é ç 👋 Grüße. "))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
