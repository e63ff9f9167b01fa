#include "plan/HistoryCsv.h"

#include "model/DisplayText.h"
#include "plan/HistoryOutcome.h"
#include "platform/PlatformWords.h"
#include "scheduler/Planner.h"

#include <QStringList>

namespace HistoryCsv {

namespace {

QString field(QString value)
{
    const bool quoted = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                        value.contains(u'\r');
    if (!quoted)
        return value;
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QString line(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& value : fields)
        out.append(field(value));
    return out.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QString text(const QList<LogEntry>& entries)
{
    QString csv =
        line({QStringLiteral("time"), QStringLiteral("title"), QStringLiteral("to"),
              QStringLiteral("channel"), QStringLiteral("outcome"), QStringLiteral("note")});
    for (const LogEntry& entry : entries) {
        csv += line({DisplayText::df(entry.at), entry.title, entry.to,
                     PlatformWords::channelName(entry.channel),
                     HistoryOutcomes::name(HistoryOutcomes::of(entry)), entry.note});
    }
    return csv;
}

} // namespace HistoryCsv
