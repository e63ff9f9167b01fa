#include "model/DisplayText.h"

#include "model/Calendar.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace DisplayText {

namespace {

// A locale and its pattern, kept per thread: building a QLocale from a name costs a look-up.
struct Form {
    std::string name;
    QLocale locale;
    QString pattern;
};

const Form& formOf(const std::string& name)
{
    thread_local Form form{{}, QLocale::c(), {}};
    if (form.pattern.isEmpty() || form.name != name) {
        const QLocale locale(QString::fromStdString(name));
        form = Form{name, locale, shortPattern(locale)};
    }
    return form;
}

} // namespace

QString shortPattern(const QLocale& locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QStringLiteral("yyyy")))
        date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Seconds go with the separator before them: "HH:mm:ss" reads "HH:mm", "h.mm.ss a" "h.mm a".
    static const QRegularExpression seconds(QStringLiteral("[^a-zA-Z']?s{1,2}"));
    time.remove(seconds);
    if (!time.contains(QLatin1Char('m')))
        time += QStringLiteral(":mm");
    return date + u' ' + time.trimmed();
}

QString shortForm(Instant at, const Calendar& calendar)
{
    const std::optional<Calendar::WallTime> wall = calendar.wallTime(at);
    if (!wall)
        return {};
    const Form& form = formOf(calendar.localeName());
    // A zone-free time, so that Qt's own zone rules never move the wall time.
    const QDateTime shown(QDate(wall->year, wall->month, wall->day),
                          QTime(wall->hour, wall->minute), Qt::UTC);
    return form.locale.toString(shown, form.pattern);
}

QString df(Instant at)
{
    return shortForm(at, Calendar::current());
}

QString names(const PlannedMessage& message)
{
    QStringList names;
    names.reserve(message.recipients.size());
    for (const Recipient& recipient : message.recipients)
        names.append(recipient.name.isEmpty() ? recipient.address : recipient.name);
    return names.join(QStringLiteral(", "));
}

} // namespace DisplayText
