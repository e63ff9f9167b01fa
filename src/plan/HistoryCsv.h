#pragma once

#include "model/Calendar.h"
#include "model/LogEntry.h"

#include <QList>
#include <QString>

// The history as comma-separated values (RFC 4180): a header line, then one line per entry with
// its time, title, recipients, channel, outcome and note. A field holding a comma, a quote or a
// line break is quoted, its quotes doubled; lines end in CR LF.
//
// Times are ISO 8601 local times with their offset ("2026-12-17T09:11:00+01:00"), which sort as
// text. A field that a spreadsheet would run as a formula (one that begins with "=", "+", "-",
// "@", a tab or a carriage return: CSV injection) begins with an apostrophe, which keeps it text.
namespace HistoryCsv {

QString text(const QList<LogEntry>& entries, const Calendar& calendar = Calendar::current());

// The time of `at` in `calendar`'s zone as ISO 8601 with the zone's offset; empty for an instant
// the calendar cannot place.
QString isoTime(Instant at, const Calendar& calendar);

} // namespace HistoryCsv
