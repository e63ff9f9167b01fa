#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <QLocale>
#include <QString>

class Calendar;

// How a date and a message's people are written where the user reads them: the list, the
// editor's date field, missed notes, the history, notices, the tray and `--list`.
namespace DisplayText {

// The locale's short date, its year in full, and its short time in hours and minutes, as a
// QDateTime format ("M/d/yyyy h:mm AP" in en_US, "dd.MM.yyyy HH:mm" in de_DE): the one form of
// a date and time in the window, the editor's field included.
QString shortPattern(const QLocale& locale);
// `at` in that form, in the calendar's locale (LC_TIME) and zone.
QString shortForm(Instant at, const Calendar& calendar);
// The same in the user's locale and zone.
QString df(Instant at);
// Recipient names joined by ", ", the address standing in for an empty name.
QString names(const PlannedMessage& message);

} // namespace DisplayText
