/*
 * Shows what the recipients of a planned message will read, with notes on placeholders that stay
 * empty or are shared. list picks the day to fill in and then one of two forms: an entry per
 * recipient for the WhatsApp channels, or a single entry for the others. Both forms fill the text
 * through Fill::text and take their notes on empty names from the same helper.
 */
#include "model/FilledPreview.h"

#include "model/Fill.h"
#include "model/NextTimes.h"

#include <QCoreApplication>

namespace FilledPreview {

namespace {

// The name placeholders the text uses, as the user wrote them in the hint.
QStringList namePlaceholders(const QString& text)
{
    QStringList used;
    // The result follows this fixed order, not the order in the text: "{name}, {first}" still
    // gives {first} before {name}. Case is ignored, as in Fill::text, so "{NAME}" counts too.
    for (const QStringView placeholder : {QStringView(u"{first}"), QStringView(u"{name}")}) {
        if (text.contains(placeholder, Qt::CaseInsensitive))
            used.append(placeholder.toString());
    }
    return used;
}

// The trimmed name, else the trimmed address; empty when both are blank, which callers handle
// themselves.
QString label(const Recipient& recipient)
{
    const QString name = recipient.name.trimmed();
    return name.isEmpty() ? recipient.address.trimmed() : name;
}

// "{first}", or "{first} and {name}": the text uses at most the two.
QString joined(const QStringList& used)
{
    // value(0) gives an empty string for an empty list, where used[0] would be out of range.
    if (used.size() < 2)
        return used.value(0);
    return QCoreApplication::translate("FilledPreview", "%1 and %2").arg(used[0], used[1]);
}

// "{first} and {name} stay empty" when the recipient has no name to fill them with.
QStringList emptyNames(const QStringList& used, const Recipient& recipient, const QString& why)
{
    // A name of spaces counts as empty here, matching label. Without a name placeholder in the
    // text there is nothing to report, so a nameless recipient gets no note.
    if (used.isEmpty() || !recipient.name.trimmed().isEmpty())
        return {};
    // Both arguments go into one arg call, which substitutes in a single pass, so a "%2" inside
    // the first is not replaced by the second.
    return {(used.size() == 1 ? QCoreApplication::translate("FilledPreview", "%1 stays empty: %2")
                              : QCoreApplication::translate("FilledPreview", "%1 stay empty: %2"))
                .arg(joined(used), why)};
}

QList<Entry> each(const PlannedMessage& message, Instant on, const Calendar& calendar)
{
    // Looked up once, since the message text is the same for every recipient; only the names
    // differ.
    const QStringList used = namePlaceholders(message.text);
    QList<Entry> entries;
    for (const Recipient& recipient : message.recipients) {
        Entry entry;
        entry.who = label(recipient);
        if (entry.who.isEmpty())
            entry.who =
                QCoreApplication::translate("FilledPreview", "A recipient not filled in yet");
        entry.text = Fill::text(message.text, recipient, on, calendar);
        entry.notes =
            emptyNames(used, recipient,
                       QCoreApplication::translate("FilledPreview", "this recipient has no name."));
        entries.append(entry);
    }
    return entries;
}

// Builds the one entry for a channel that sends a single text. The first recipient decides the
// name in it, even when that recipient's name is blank and a later one's is not.
Entry shared(const PlannedMessage& message, Instant on, const Calendar& calendar)
{
    const QStringList used = namePlaceholders(message.text);
    // The one text is filled as the hand-over fills it: from the first recipient, if any.
    const Recipient from = message.recipients.isEmpty() ? Recipient{} : message.recipients.first();
    Entry entry;
    entry.text = Fill::text(message.text, from, on, calendar);
    QStringList everyone;
    for (const Recipient& recipient : message.recipients) {
        if (!label(recipient).isEmpty())
            everyone.append(label(recipient));
    }
    // In these two channels the readers are whoever is in the chat, so the recipient list neither
    // names the audience nor limits it to one person.
    const bool chat = message.channel == Channel::telegram || message.channel == Channel::other;
    if (chat) {
        entry.who =
            QCoreApplication::translate("FilledPreview", "Everyone who reads it in %1")
                .arg(message.channel == Channel::telegram
                         ? Channels::displayName(message.channel)
                         : QCoreApplication::translate("FilledPreview", "the app you post in"));
    } else {
        entry.who = everyone.isEmpty()
                        ? QCoreApplication::translate("FilledPreview", "No recipient yet")
                        : everyone.join(QStringLiteral(", "));
    }
    // An e-mail to one person needs no such warning; with two recipients, or in a chat with none
    // listed, it appears.
    if (chat || message.recipients.size() >= 2)
        entry.notes.append(
            QCoreApplication::translate(
                "FilledPreview", "%1 hands one text to everyone: they all get the same text.")
                .arg(message.channel == Channel::other
                         ? QCoreApplication::translate("FilledPreview", "The app you post in")
                         : Channels::displayName(message.channel)));
    // With "{first}" in an e-mail to Anna and Ben, this says that {first} is filled from Anna for
    // everyone. It needs a non-blank first name, whereas emptyNames below needs a blank one, so
    // the two notes never appear together.
    if (!used.isEmpty() && !from.name.trimmed().isEmpty() &&
        (chat || message.recipients.size() >= 2))
        entry.notes.append(
            (used.size() == 1
                 ? QCoreApplication::translate("FilledPreview",
                                               "%1 is filled from %2, the first recipient, for "
                                               "everyone.")
                 : QCoreApplication::translate("FilledPreview",
                                               "%1 are filled from %2, the first recipient, for "
                                               "everyone."))
                .arg(joined(used), from.name.trimmed()));
    entry.notes += emptyNames(
        used, from,
        message.recipients.isEmpty()
            ? QCoreApplication::translate("FilledPreview",
                                          "there is no recipient whose name could fill it.")
            : QCoreApplication::translate("FilledPreview", "the first recipient has no name."));
    return entry;
}

} // namespace

QList<Entry> list(const PlannedMessage& message, Instant now, const Calendar& calendar)
{
    // The date placeholders take the day of the first planned time; when there is none, now stands
    // in so that they still show a date.
    const Instant on = NextTimes::first(message, now, calendar).value_or(now);
    if (Channels::isWhatsApp(message.channel))
        return each(message, on, calendar);
    return {shared(message, on, calendar)};
}

} // namespace FilledPreview
