#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

// How a message goes out. The raw value is also its stored form, so it never changes.
enum class Channel { whatsapp, whatsappBusiness, messages, telegram, email, other };

namespace Channels {

// The six channels in picker order.
constexpr std::array<Channel, 6> allCases{Channel::whatsapp, Channel::whatsappBusiness,
                                          Channel::messages, Channel::telegram,
                                          Channel::email,    Channel::other};

QString rawValue(Channel channel);
std::optional<Channel> fromRawValue(QStringView raw);
QString displayName(Channel channel);
bool isWhatsApp(Channel channel);

} // namespace Channels

inline size_t qHash(Channel channel, size_t seed = 0)
{
    return qHash(Channels::rawValue(channel), seed);
}
