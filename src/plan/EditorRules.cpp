/*
 * Decides from a message's channel, recipients, text and times what the editor allows and says.
 * The readiness check picks one test per channel and applies it to each recipient; the button
 * rules build on its result. The hints about passed times ask the message for its next occurrence
 * from different starting points and compare the answer with the given time. Nothing here keeps
 * state or changes a message, so each answer depends on the arguments and, for wording, on the
 * translation in use.
 */
#include "plan/EditorRules.h"

#include "platform/PlatformWords.h"
#include "scheduler/HandOver.h"
#include "scheduler/Planner.h"
#include "scheduler/PreCheck.h"

#include <algorithm>
#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace EditorRules {
namespace {

// User-perceived characters, so a digit with a combining mark counts once.
int characters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at 0 and returns -1 past the end, so each positive boundary closes one
    // character and an empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// More than 7 means at least 8 digits: "+49 170 12" has 7 and fails, one more digit passes. Both
// branches must keep the same limit.
bool hasNumber(const Recipient& recipient)
{
    // Plain ASCII, as almost every number is, needs no cluster analysis: only 0-9 are digits
    // there and each is a character of its own. With a thousand recipients this is most of a
    // keystroke's time.
    const QString& address = recipient.address;
    // An empty address also takes this branch and fails with a count of 0.
    if (std::all_of(address.begin(), address.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        return std::count_if(address.begin(), address.end(), [](QChar c) {
                   return c >= QLatin1Char('0') && c <= QLatin1Char('9');
               }) > 7;
    }
    return characters(recipient.digits()) > 7;
}

bool whatsAppReady(const Recipient& recipient)
{
    return recipient.isGroup ? !recipient.name.isEmpty() : hasNumber(recipient);
}

bool emailReady(const Recipient& recipient)
{
    return recipient.address.contains(QLatin1Char('@'));
}

// An occurrence after the last claimed one (or the start itself, before any claim) has passed.
bool hasPassed(const PlannedMessage& message, Instant now, const Calendar& calendar)
{
    // Before any claim the search begins one second ahead of the start, so that the start itself
    // can be the occurrence found.
    const auto passed = message.next(message.lastSent.value_or(message.start - 1.0), calendar);
    return passed && *passed <= now;
}

template <typename Check> bool everyone(const QList<Recipient>& recipients, Check check)
{
    // all_of is true for an empty list, so without the first test a message to nobody would count
    // as ready.
    return !recipients.isEmpty() && std::all_of(recipients.begin(), recipients.end(), check);
}

} // namespace

bool ready(const PlannedMessage& message)
{
    switch (message.channel) {
    case Channel::whatsapp:
    case Channel::whatsappBusiness:
        return everyone(message.recipients, whatsAppReady);
    case Channel::messages:
        return everyone(message.recipients, hasNumber);
    case Channel::email:
        return everyone(message.recipients, emailReady);
    case Channel::telegram:
    case Channel::other:
        return true;
    }
    return false;
}

QString readyHint(Channel channel)
{
    if (channel == Channel::email)
        return QCoreApplication::translate("EditorRules", "Each address needs an @.");
    return QCoreApplication::translate(
        "EditorRules", "Each person needs a number with country code; each group needs its "
                       "name.");
}

QString deliverySentence(Channel channel)
{
    if (Channels::isWhatsApp(channel))
        return {};
    if (channel == Channel::other)
        return QCoreApplication::translate(
            "EditorRules", "At the time, the message is copied and you get a notice: paste it "
                           "into Instagram, TikTok, YouTube or any app and post it.");
    return QCoreApplication::translate(
               "EditorRules", "At the time, %1 opens with the message ready and you press Send.")
        .arg(PlatformWords::channelName(channel));
}

QString deliverySentence(Channel channel, const std::optional<QString>& handler)
{
    // The scheme is tested first, so a channel without one gets the general sentence even when no
    // handler is given. An empty name gets it too, as there is nothing to put in the sentence.
    if (!HandOver::scheme(channel) || (handler && handler->isEmpty()))
        return deliverySentence(channel);
    if (!handler)
        return PreCheck::noHandler(channel);
    // The app that will open is named: the channel's own name may not be what the user sees.
    return QCoreApplication::translate("EditorRules",
                                       "At the time, %1 opens with the message "
                                       "ready and you press Send.",
                                       "an application's name")
        .arg(*handler);
}

Actions actions(const PlannedMessage& message, bool busy)
{
    const bool complete = ready(message);
    // The values follow the field order of Actions: ready, canSave, canSend. All are bool, so a
    // swap would still compile. A text of only spaces can be sent but not saved.
    return {complete, complete && !message.text.trimmed().isEmpty(),
            complete && !busy && !message.text.isEmpty()};
}

bool canSave(const PlannedMessage& message)
{
    // The busy flag affects canSend alone, so its value here makes no difference.
    return actions(message, false).canSave;
}

bool canSend(const PlannedMessage& message, bool busy)
{
    return actions(message, busy).canSend;
}

bool showsRecipients(Channel channel)
{
    // These are the two channels that ready() accepts without looking at recipients; the lists
    // have to agree, or the editor could demand recipients it gives no way to enter.
    return channel != Channel::telegram && channel != Channel::other;
}

bool showsSubject(Channel channel)
{
    return channel == Channel::email;
}

QString addRecipientText(Channel channel)
{
    if (Channels::isWhatsApp(channel))
        return QCoreApplication::translate("EditorRules", "Add another person or group");
    if (channel == Channel::email)
        return QCoreApplication::translate("EditorRules", "Add another address");
    return {};
}

QString nameLabel(const Recipient& recipient, Channel channel)
{
    if (recipient.isGroup && Channels::isWhatsApp(channel))
        return QCoreApplication::translate("EditorRules", "Group name, exactly as in WhatsApp");
    return QCoreApplication::translate("EditorRules", "Name");
}

QString addressLabel(Channel channel)
{
    if (channel == Channel::email)
        return QCoreApplication::translate("EditorRules", "E-mail address");
    return QCoreApplication::translate("EditorRules", "Number with country code");
}

bool showsAddress(const Recipient& recipient, Channel channel)
{
    // A group mark hides the address only on WhatsApp channels. Elsewhere ready() still tests the
    // address of a marked recipient, so the field must stay visible.
    return !(recipient.isGroup && Channels::isWhatsApp(channel));
}

QString pastStartHint(const PlannedMessage& message, Instant now, const Calendar& calendar)
{
    // A start equal to `now` already counts as passed.
    if (message.start > now)
        return {};
    // The planner's rule: of the occurrences since the last claimed one only the latest counts,
    // and it goes out only while it is at most 15 minutes late.
    const Instant claimed = message.lastSent.value_or(message.start - 1.0);
    const bool due = hasPassed(message, now, calendar);
    // Searches from the later of the last claim and the edge of the lateness window; the extra
    // millisecond keeps an occurrence exactly on that edge. Take a daily 09:00 message never
    // claimed since yesterday: at 09:10 the search begins just before 08:55 and finds today's
    // 09:00, so it goes out. At 09:20 it begins just before 09:05 and finds tomorrow's, which is
    // not yet due, so the message is missed.
    const auto recent =
        message.next(std::max(claimed, now - Planner::missedAfterSeconds - 0.001), calendar);
    const bool soon = due && recent && *recent <= now;
    const bool finished = !message.next(now, calendar);
    // The start has passed but nothing is outstanding since the last claim. A one-time message is
    // then finished; a repeating one just waits for its next time, which needs no hint.
    if (!due) {
        return finished ? QCoreApplication::translate(
                              "EditorRules", "This time has passed: the message is finished.")
                        : QString();
    }
    QString hint =
        soon ? QCoreApplication::translate("EditorRules",
                                           "This time has passed: it goes out at once.")
             : QCoreApplication::translate(
                   "EditorRules", "This time has passed: it will be logged as missed, not sent.");
    if (finished)
        hint += QLatin1Char(' ') +
                QCoreApplication::translate("EditorRules", "Then the message is finished.");
    return hint;
}

bool makesDue(const PlannedMessage& before, const PlannedMessage& after, Instant now,
              const Calendar& calendar)
{
    // Both versions are judged at the same `now`, so only the edit can make the difference. Moving
    // an unclaimed start from tomorrow to an hour ago gives true; changing the text of a message
    // already overdue gives false, because the earlier version had passed as well.
    return !before.paused && !after.paused && hasPassed(after, now, calendar) &&
           !hasPassed(before, now, calendar);
}

} // namespace EditorRules
