#include "model/DisplayText.h"

#include "model/Calendar.h"
#include "model/DateFormat.h"

#include <QStringList>

namespace DisplayText {

QString df(Instant at)
{
    const Calendar calendar = Calendar::current();
    // Made on first use and kept, in the locale of that moment; the zone is read every time.
    thread_local const DateFormat format(QStringLiteral("dd-MM-yyyy h:mm a"),
                                         calendar.localeName());
    return format.format(at, calendar);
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
