#include "model/Fill.h"

#include "model/Calendar.h"
#include "model/DateFormat.h"

namespace Fill {

QString firstWord(const QString& name)
{
    const auto pieces = QStringView(name).split(u' ', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? name : pieces.first().toString();
}

QString text(const QString& text, const Recipient& recipient, Instant on)
{
    return Fill::text(text, recipient, on, Calendar::current());
}

QString text(const QString& text, const Recipient& recipient, Instant on, const Calendar& calendar)
{
    // The dates first and the name last, so that the day's text is never searched again and a
    // name is inserted as it stands.
    const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("{date}"),
         DateFormat(QStringLiteral("dd-MM-yyyy"), calendar.localeName()).format(on, calendar)},
        {QStringLiteral("{day}"),
         DateFormat(QStringLiteral("EEEE"), calendar.localeName()).format(on, calendar)},
        {QStringLiteral("{first}"), firstWord(recipient.name)},
        {QStringLiteral("{name}"), recipient.name},
    };
    QString result = text;
    for (const auto& [placeholder, value] : replacements)
        result.replace(placeholder, value, Qt::CaseInsensitive);
    return result;
}

} // namespace Fill
