/*
 * Turns history entries into CSV text. Each row is a list of strings that passes through one
 * helper, which escapes the fields, joins them and ends the line, so the header and the entries
 * follow the same rules. Times are written from the calendar's wall time and offset.
 */
#include "plan/HistoryCsv.h"

#include "plan/HistoryOutcome.h"
#include "platform/PlatformWords.h"

#include <cstdlib>
#include <QStringList>

namespace HistoryCsv {

namespace {

bool runsAsFormula(const QString& value)
{
    return !value.isEmpty() && QStringView(u"=+-@\t\r").contains(value.front());
}

QString field(QString value)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A1,"x" becomes
    // '=A1,"x" and then "'=A1,""x""".
    if (runsAsFormula(value))
        value.prepend(u'\'');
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

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString isoTime(Instant at, const Calendar& calendar)
{
    const std::optional<Calendar::WallTime> wall = calendar.wallTime(at);
    const std::optional<Calendar::Span> span = calendar.span(at);
    // An instant that cannot be placed leaves its time field empty; the row keeps its six columns.
    if (!wall || !span)
        return {};
    // The sign is written separately, so the division works on the magnitude: an offset of -12600
    // seconds gives 210 minutes, written as -03:30.
    const qint64 minutes = std::llabs(span->offset) / 60;
    return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
        .arg(wall->year, 4, 10, QLatin1Char('0'))
        .arg(twoDigits(wall->month), twoDigits(wall->day), twoDigits(wall->hour),
             twoDigits(wall->minute), twoDigits(wall->second),
             span->offset < 0 ? QStringLiteral("-") : QStringLiteral("+"), twoDigits(minutes / 60),
             twoDigits(minutes % 60));
}

QString text(const QList<LogEntry>& entries, const Calendar& calendar)
{
    QString csv =
        line({QStringLiteral("time"), QStringLiteral("title"), QStringLiteral("to"),
              QStringLiteral("channel"), QStringLiteral("outcome"), QStringLiteral("note")});
    for (const LogEntry& entry : entries) {
        csv += line({isoTime(entry.at, calendar), entry.title, entry.to,
                     PlatformWords::channelName(entry.channel),
                     HistoryOutcomes::name(HistoryOutcomes::of(entry)), entry.note});
    }
    return csv;
}

} // namespace HistoryCsv
