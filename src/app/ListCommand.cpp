/*
 * Prints the plan as tab-separated lines or JSON without opening a window. requested() picks the
 * format from the raw arguments; run() then reads and decodes the file and passes the messages to
 * render(), which computes each next time once, sorts, and hands the rows to asText() or asJson().
 * The list goes to standard output and problems to standard error, so a script can read the one
 * without the other.
 */
#include "app/ListCommand.h"

#include "model/DisplayText.h"
#include "plan/HistoryCsv.h"
#include "store/PlanFile.h"
#include "store/PlanFileForms.h"
#include "store/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ListCommand {

namespace {

// Points into the list that render() holds, so a row must not outlive that list, nor may the list
// change while rows exist.
struct Row {
    const PlannedMessage* message;
    std::optional<Instant> next;
};

// "2026-12-17T09:00:00+01:00": the wall time in the user's zone and that zone's offset, as the
// history's CSV writes it.
QJsonValue isoTime(const std::optional<Instant>& at, const Calendar& calendar)
{
    // No next time and a time that yields empty text both become JSON null, so a reader of "next"
    // never meets an empty string.
    const QString text = at ? HistoryCsv::isoTime(*at, calendar) : QString();
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A name that holds the separator (or a quote) is quoted, CSV-like, so that the list splits
// back into the people it names.
QString quoted(QString name)
{
    if (!name.contains(u',') && !name.contains(u'"'))
        return name;
    // Inner quotes are doubled before the outer ones are added, otherwise the outer ones would be
    // doubled too: Ann "Bo" Lee becomes "Ann ""Bo"" Lee".
    name.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

// Uses the address where the name is blank. A recipient with neither gives an empty string, which
// quoted() returns unchanged and removeAll() then drops, so no stray comma is left in the column.
QString names(const PlannedMessage& message)
{
    QStringList names;
    for (const Recipient& recipient : message.recipients) {
        const QString name = recipient.name.trimmed();
        names.append(quoted(name.isEmpty() ? recipient.address.trimmed() : name));
    }
    names.removeAll(QString());
    return names.join(QStringLiteral(", "));
}

// Gives recipients as stored, untrimmed and with blank ones kept, unlike names(). No rows give an
// empty array, so the output stays valid JSON where asText() prints a sentence.
QString asJson(const QList<Row>& rows, const Calendar& calendar)
{
    QJsonArray array;
    for (const Row& row : rows) {
        const PlannedMessage& m = *row.message;
        QJsonArray recipients;
        for (const Recipient& recipient : m.recipients) {
            recipients.append(QJsonObject{{QStringLiteral("name"), recipient.name},
                                          {QStringLiteral("address"), recipient.address},
                                          {QStringLiteral("isGroup"), recipient.isGroup}});
        }
        array.append(QJsonObject{
            {QStringLiteral("id"), PlanFile::idText(m.id)},
            {QStringLiteral("title"), m.title},
            {QStringLiteral("channel"), Channels::rawValue(m.channel)},
            {QStringLiteral("recipients"), recipients},
            {QStringLiteral("next"), isoTime(row.next, calendar)},
            {QStringLiteral("paused"), m.paused},
        });
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QString asText(const QList<Row>& rows, const Calendar& calendar)
{
    if (rows.isEmpty())
        return QCoreApplication::translate("ListCommand", "No planned messages.\n");
    QString out;
    for (const Row& row : rows) {
        const PlannedMessage& m = *row.message;
        // The order of these fields is the column order that the usage text promises. A message
        // that is not paused still gets its last field, empty, so the number of fields stays the
        // same.
        const QStringList fields{
            row.next ? DisplayText::shortForm(*row.next, calendar)
                     : QCoreApplication::translate("ListCommand", "no next time"),
            m.title.isEmpty() ? QCoreApplication::translate("ListCommand", "(no title)") : m.title,
            Channels::displayName(m.channel),
            names(m),
            m.paused ? QCoreApplication::translate("ListCommand", "paused") : QString(),
        };
        // Tabs keep the columns apart for a reader and for cut or awk alike.
        out += fields.join(u'\t') + u'\n';
    }
    return out;
}

// Writes UTF-8 whatever the locale, and by length rather than up to a null character. The flush
// hands the text on before the process goes on to exit.
void write(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The first two kinds get their own words, with the limit rounded down to whole megabytes; the
// other two use the system's text for the error code. run() deals with a missing file before it
// asks here.
QString whyUnread(const RegularFile::Failure& failure)
{
    switch (failure.kind) {
    case RegularFile::Failure::Kind::notRegular:
        return QCoreApplication::translate(
            "ListCommand", "it is not a regular file (a folder, a device or a pipe)");
    case RegularFile::Failure::Kind::tooLarge:
        return QCoreApplication::translate("ListCommand", "it is larger than %1 MB")
            .arg(PlanFile::sizeLimit / 1'000'000);
    case RegularFile::Failure::Kind::missing:
    case RegularFile::Failure::Kind::unreadable:
        break;
    }
    return qt_error_string(failure.error);
}

} // namespace

// Either order works, since the answer is formed after the loop: "--json --list" gives json, and
// "--json" alone gives none.
std::optional<Format> requested(int argc, const char* const* argv)
{
    bool list = false;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        list = list || std::strcmp(argv[i], "--list") == 0;
        json = json || std::strcmp(argv[i], "--json") == 0;
    }
    if (!list)
        return std::nullopt;
    return json ? Format::json : Format::text;
}

// Takes the list by value so that the rows have storage to point into until the text is built.
// Looping over this non-const QList may detach it from shared data, but that happens before the
// first address is taken.
QString render(QList<PlannedMessage> messages, Format format, Instant now, const Calendar& calendar)
{
    QList<Row> rows;
    rows.reserve(messages.size());
    for (const PlannedMessage& m : messages)
        rows.append({&m, m.next(now, calendar)});
    // A missing time counts as the distant future, so 10:00, none, 09:00 comes out as 09:00,
    // 10:00, none. The stable sort keeps messages with equal times in plan order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.next.value_or(Instant::distantFuture()) <
               b.next.value_or(Instant::distantFuture());
    });
    return format == Format::json ? asJson(rows, calendar) : asText(rows, calendar);
}

int run(Format format, const QString& folder, Instant now, const Calendar& calendar)
{
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("plan.json"));
    const RegularFile::Read read = RegularFile::read(path, PlanFile::sizeLimit);
    if (const auto* failure = std::get_if<RegularFile::Failure>(&read)) {
        // A plan that does not exist yet is an empty plan, not an error: the text format says that
        // nothing is planned, the JSON format prints an empty array, and the exit code is 0.
        if (failure->kind == RegularFile::Failure::Kind::missing) {
            write(stdout, render({}, format, now, calendar));
            return 0;
        }
        // Both values go into one arg() call, which fills the places in a single pass; with
        // chained calls, a "%2" inside the folder's name would be taken for a place to fill.
        write(stderr, QCoreApplication::translate("ListCommand", "Cannot read %1: %2\n")
                          .arg(path, whyUnread(*failure)));
        return 1;
    }
    // The failure case has returned by now, so std::get finds the bytes; on the other alternative
    // it would throw.
    const PlanFile::Decoded decoded = PlanFile::decode(std::get<QByteArray>(read));
    if (const auto* error = std::get_if<PlanFile::DecodeError>(&decoded)) {
        // The error's own path and a colon come before its text only when there is a path, so the
        // message never shows a lone colon.
        write(stderr,
              QCoreApplication::translate("ListCommand", "Cannot read %1: %2%3\n")
                  .arg(path, error->path.isEmpty() ? QString() : error->path + QStringLiteral(": "),
                       error->text));
        return 1;
    }
    write(stdout, render(std::get<PlanFile::Saved>(decoded).messages, format, now, calendar));
    return 0;
}

} // namespace ListCommand
