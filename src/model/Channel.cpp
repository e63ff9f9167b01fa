/*
 * Converts a channel to its stored string and back, and to the name the user reads. Reading back
 * compares against rawValue itself, so the two directions cannot drift apart. Stored strings are
 * never translated, while some display names are.
 */
#include "model/Channel.h"

#include <QCoreApplication>

namespace Channels {

QString rawValue(Channel channel)
{
    switch (channel) {
    case Channel::whatsapp:
        return QStringLiteral("whatsapp");
    case Channel::whatsappBusiness:
        return QStringLiteral("whatsappBusiness");
    case Channel::messages:
        return QStringLiteral("messages");
    case Channel::telegram:
        return QStringLiteral("telegram");
    case Channel::email:
        return QStringLiteral("email");
    case Channel::other:
        return QStringLiteral("other");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is a
    // null string.
    return {};
}

std::optional<Channel> fromRawValue(QStringView raw)
{
    // The match is exact: "email" finds Channel::email, "Email" finds nothing. A channel absent
    // from allCases could be written but not read back.
    for (Channel channel : allCases) {
        if (rawValue(channel) == raw)
            return channel;
    }
    return std::nullopt;
}

QString displayName(Channel channel)
{
    switch (channel) {
    case Channel::whatsapp:
        return QStringLiteral("WhatsApp");
    case Channel::whatsappBusiness:
        return QStringLiteral("WhatsApp Business");
    case Channel::messages:
        return QCoreApplication::translate("Channels", "SMS / iMessage");
    case Channel::telegram:
        return QStringLiteral("Telegram");
    case Channel::email:
        return QCoreApplication::translate("Channels", "E-mail");
    case Channel::other:
        return QCoreApplication::translate("Channels", "Another app (you tap to post)");
    }
    return {};
}

bool isWhatsApp(Channel channel)
{
    return channel == Channel::whatsapp || channel == Channel::whatsappBusiness;
}

} // namespace Channels
