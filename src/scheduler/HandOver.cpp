#include "scheduler/HandOver.h"

#include "model/DisplayText.h"
#include "model/Fill.h"
#include "model/LinkText.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/PlatformWords.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"

#include <QCoreApplication>
#include <QStringList>

namespace HandOver {

namespace {

const char* const failureSource = QT_TRANSLATE_NOOP("HandOver", "Not handed over: ");

// What the log note names and what the notice names, per channel.
struct Labels {
    QString app;
    QString notice;
};

Labels labels(Channel channel)
{
    switch (channel) {
    case Channel::messages:
    case Channel::telegram:
        return {PlatformWords::channelName(channel), PlatformWords::channelName(channel)};
    case Channel::email: {
        const QString app = QCoreApplication::translate("HandOver", "your e-mail app");
        return {app, app};
    }
    case Channel::whatsapp:
    case Channel::whatsappBusiness:
    case Channel::other:
        break;
    }
    // WhatsApp messages are never handed over; should one be, it is handled like "another app".
    return {QCoreApplication::translate("HandOver",
                                        "the app you post in (the text is copied, paste it there)"),
            QCoreApplication::translate("HandOver", "your app (text copied)")};
}

QString logTo(const PlannedMessage& message)
{
    switch (message.channel) {
    case Channel::messages:
    case Channel::email:
        return DisplayText::names(message);
    case Channel::telegram:
        return PlatformWords::channelName(Channel::telegram);
    case Channel::whatsapp:
    case Channel::whatsappBusiness:
    case Channel::other:
        break;
    }
    return PlatformWords::channelName(Channel::other);
}

// The numeric characters of an address (as `Recipient::digits` counts them) and its "+" signs,
// in their order; spaces, brackets and dashes go.
QString phoneNumber(const QString& address)
{
    QStringList parts = address.split(u'+');
    Recipient piece;
    for (QString& part : parts) {
        piece.address = part;
        part = piece.digits();
    }
    return parts.join(u'+');
}

// Every recipient's number, comma-separated as RFC 5724 lists them, so that the message reaches
// everyone the history names; an address without a digit adds nothing.
QString phoneNumbers(const QList<Recipient>& recipients)
{
    QStringList numbers;
    for (const Recipient& recipient : recipients) {
        if (!recipient.digits().isEmpty())
            numbers.append(phoneNumber(recipient.address));
    }
    return numbers.join(u',');
}

bool isTrimmed(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView address)
{
    while (!address.isEmpty() && isTrimmed(address.front()))
        address = address.sliced(1);
    while (!address.isEmpty() && isTrimmed(address.back()))
        address.chop(1);
    return address;
}

// Every character that RFC 6068 reserves inside an address ("%", "/", "?", "#", "[", "]", "&",
// ";", "=", ",") and every one a URL may not hold is encoded, so that an address can neither
// end the address list nor start a header field. What a plain address holds stays as it is.
QString mailAddresses(const QList<Recipient>& recipients)
{
    QStringList addresses;
    for (const Recipient& recipient : recipients) {
        const QStringView address = trimmed(recipient.address);
        if (!address.isEmpty()) {
            addresses.append(QString::fromLatin1(
                QUrl::toPercentEncoding(address.toString(), QByteArrayLiteral("!$'()*+:@"))));
        }
    }
    return addresses.join(u',');
}

// RFC 6068 writes every line break of a mail body as CR LF.
QString mailBody(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QString orTitle(const PlannedMessage& message)
{
    return message.subject.isEmpty() ? message.title : message.subject;
}

// The link for the message's channel; none for a channel that has no link. A text message's
// text follows "?body=" (RFC 5724): the form with "&body=" is read by one platform only.
std::optional<QString> linkText(const PlannedMessage& message, const QString& text)
{
    switch (message.channel) {
    case Channel::messages:
        return QStringLiteral("sms:") + phoneNumbers(message.recipients) +
               QStringLiteral("?body=") + LinkText::encode(text);
    case Channel::telegram:
        return QStringLiteral("tg://msg?text=") + LinkText::encode(text);
    case Channel::email:
        return QStringLiteral("mailto:") + mailAddresses(message.recipients) +
               QStringLiteral("?subject=") + LinkText::encode(orTitle(message)) +
               QStringLiteral("&body=") + LinkText::encode(mailBody(text));
    case Channel::whatsapp:
    case Channel::whatsappBusiness:
    case Channel::other:
        break;
    }
    return std::nullopt;
}

// Why the link reached no application, as the log and the notice say it.
QString failureNote(LinkFailure failure, const QUrl& link)
{
    QString reason;
    switch (failure) {
    case LinkFailure::noApp:
        reason = PlatformWords::noAppOpens(link.scheme());
        break;
    case LinkFailure::tooLong:
        reason = QCoreApplication::translate("HandOver",
                                             "the message is too long to open in another app");
        break;
    case LinkFailure::notOpened:
        reason = QCoreApplication::translate("HandOver", "the %1: link could not be opened")
                     .arg(link.scheme());
        break;
    }
    return QCoreApplication::translate("HandOver", failureSource) +
           QCoreApplication::translate("HandOver", "%1. The text is on the clipboard.").arg(reason);
}

} // namespace

std::optional<QString> scheme(Channel channel)
{
    switch (channel) {
    case Channel::messages:
        return QStringLiteral("sms");
    case Channel::telegram:
        return QStringLiteral("tg");
    case Channel::email:
        return QStringLiteral("mailto");
    case Channel::whatsapp:
    case Channel::whatsappBusiness:
    case Channel::other:
        break;
    }
    return std::nullopt;
}

bool isFailure(const QString& note)
{
    return note.startsWith(QCoreApplication::translate("HandOver", failureSource)) ||
           note.startsWith(QLatin1StringView(failureSource));
}

void run(const PlannedMessage& message, Instant at, Desktop& desktop, const Clock& clock,
         PlanStore& store)
{
    const Recipient first =
        message.recipients.isEmpty() ? Recipient{} : message.recipients.constFirst();
    const QString text = Fill::text(message.text, first, at);
    const std::optional<QString> link = linkText(message, text);
    const std::optional<QUrl> url = link ? LinkText::url(*link) : std::nullopt;

    desktop.copyToClipboard(text);
    std::optional<LinkFailure> failure;
    if (url)
        failure = desktop.openLink(*url);
    else
        desktop.bringToFront();

    const Labels label = labels(message.channel);
    LogEntry entry;
    entry.at = clock.now();
    entry.title = message.title;
    entry.to = logTo(message);
    entry.channel = message.channel;
    entry.ok = !failure;
    entry.note = failure
                     ? failureNote(*failure, *url)
                     : QCoreApplication::translate(
                           "HandOver", "Handed over: the message is ready in %1. You press Send.")
                           .arg(label.app);
    const QString notice =
        failure ? entry.note
                : QCoreApplication::translate("HandOver", "Ready to send in %1. Press Send.")
                      .arg(label.notice);
    QList<LogEntry> log = store.log();
    log.append(std::move(entry));
    store.setLog(std::move(log));

    desktop.notify(message.title.isEmpty() ? QStringLiteral("Quillon Vanta") : message.title,
                   notice);
}

} // namespace HandOver
