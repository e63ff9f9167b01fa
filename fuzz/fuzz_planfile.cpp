// Any bytes at all as a plan file: decoding must neither crash, hang nor read outside the bytes,
// and every plan it accepts must survive a save and the next start unchanged, bit for bit in
// its instants: decode(encode(plan)) == plan.

#include "store/PlanFile.h"

#include <bit>
#include <cstdint>

namespace {

void check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// Equal as doubles is not enough: 0 and -0 compare equal but are different instants on disk.
bool same(Instant a, Instant b)
{
    return std::bit_cast<std::uint64_t>(a.sinceReference) ==
           std::bit_cast<std::uint64_t>(b.sinceReference);
}

bool same(const PlannedMessage& a, const PlannedMessage& b)
{
    return a == b && same(a.start, b.start) && a.lastSent.has_value() == b.lastSent.has_value() &&
           (!a.lastSent || same(*a.lastSent, *b.lastSent));
}

bool same(const LogEntry& a, const LogEntry& b)
{
    return a.id == b.id && same(a.at, b.at) && a.title == b.title && a.to == b.to &&
           a.channel == b.channel && a.ok == b.ok && a.note == b.note;
}

template <typename T> bool same(const QList<T>& a, const QList<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PlanFile::Decoded decoded =
        PlanFile::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto* plan = std::get_if<PlanFile::Saved>(&decoded);
    if (!plan) {
        check(!std::get<PlanFile::DecodeError>(decoded).text.isEmpty());
        return 0;
    }
    // The reader holds no instant that the writer refuses.
    const std::optional<QByteArray> bytes = PlanFile::encode(*plan);
    check(bytes.has_value());

    const PlanFile::Decoded again = PlanFile::decode(*bytes);
    const auto* read = std::get_if<PlanFile::Saved>(&again);
    check(read != nullptr);
    check(same(read->messages, plan->messages));
    check(same(read->log, plan->log));
    // And the form is settled after one save: the next start rewrites the same bytes.
    check(PlanFile::encode(*read) == bytes);
    return 0;
}
