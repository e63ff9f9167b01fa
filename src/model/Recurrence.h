#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/Repeat.h"

#include <optional>

// When a message occurs. Occurrences are always counted from `start` by calendar arithmetic,
// never from a previous occurrence, so a monthly message from 31 January comes on the last day
// of February and again on 31 March.
namespace Recurrence {

// The earliest occurrence strictly after `after`; `start` itself when `after` lies before it;
// none when the rule has no further occurrence.
std::optional<Instant> next(Instant start, const Repeat& rule, Instant after,
                            const Calendar& calendar);

} // namespace Recurrence
