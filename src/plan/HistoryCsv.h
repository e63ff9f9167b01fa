#pragma once

#include "model/LogEntry.h"

#include <QList>
#include <QString>

// The history as comma-separated values (RFC 4180): a header line, then one line per entry with
// its time, title, recipients, channel, outcome and note. A field holding a comma, a quote or a
// line break is quoted, its quotes doubled; lines end in CR LF.
namespace HistoryCsv {

QString text(const QList<LogEntry>& entries);

} // namespace HistoryCsv
