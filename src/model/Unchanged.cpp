#include "model/Unchanged.h"

#include <bit>
#include <cstdint>

namespace Unchanged {
namespace {

// While both copies live, shared data cannot be freed or written to, so the same place and
// length mean the same characters.
bool shared(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

bool sameBits(Instant a, Instant b)
{
    return std::bit_cast<std::uint64_t>(a.sinceReference) ==
           std::bit_cast<std::uint64_t>(b.sinceReference);
}

} // namespace

bool same(const PlannedMessage& a, const PlannedMessage& b)
{
    const bool lastSent = a.lastSent.has_value() == b.lastSent.has_value() &&
                          (!a.lastSent || sameBits(*a.lastSent, *b.lastSent));
    return a.id == b.id && a.channel == b.channel && a.paused == b.paused &&
           sameBits(a.start, b.start) && lastSent && shared(a.title, b.title) &&
           shared(a.text, b.text) && shared(a.subject, b.subject) &&
           a.recipients.size() == b.recipients.size() &&
           a.recipients.constData() == b.recipients.constData() && a.rule == b.rule;
}

} // namespace Unchanged
