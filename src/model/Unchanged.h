#pragma once

#include "model/PlannedMessage.h"

// Whether a message is an untouched copy of another, in time independent of its texts' lengths:
// Qt's texts and lists are shared between copies until one is written to, so a copy that nothing
// wrote to still points at the same data. Used to find the one message an edit changed among
// thousands without comparing every text.
namespace Unchanged {

// True only when `a` and `b` are equal, bit for bit in every number (-0 and 0 differ). False
// may still mean equal: two texts with the same characters in different places.
bool same(const PlannedMessage& a, const PlannedMessage& b);

} // namespace Unchanged
