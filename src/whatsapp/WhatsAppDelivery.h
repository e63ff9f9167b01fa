#pragma once

#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "whatsapp/native/WhatsAppSender.h"
#include "whatsapp/SendError.h"
#include "whatsapp/web/WhatsAppWebSender.h"

#include <optional>
#include <QString>
#include <stop_token>

// Chooses, for every send, which WhatsApp to drive: the application with the configured
// identifier when it is on the accessibility bus (the native dialect), else WhatsApp Web when a
// browser shows it. Neither is "not running" with a text that names both.
class WhatsAppDelivery {
public:
    // WhatsApp Web's address: the QVN_WHATSAPP_WEB setting of the environment, else
    // web.whatsapp.com.
    static QString configuredWebAddress();

    // `webIsBusiness`: the user said that the browser's WhatsApp Web is the Business account
    // (WebAccount), without which a WhatsApp Business message never goes out through it.
    WhatsAppDelivery(const QString& bundle, const QString& webAddress, Accessibility& accessibility,
                     Clock& clock, bool webIsBusiness = false);

    // Requested when the app quits: every wait of both dialects wakes.
    void setStop(const std::stop_token& stop);

    std::optional<SendError> send(const QString& text, const std::optional<QString>& phone,
                                  const std::optional<QString>& chatName);

    // Whether WhatsApp Web may send for this bundle: always for WhatsApp, for WhatsApp Business
    // only with the user's word.
    static bool webMaySend(const QString& bundle, bool webIsBusiness);

private:
    Accessibility& m_accessibility;
    bool m_webMaySend;
    WhatsAppSender m_native;
    WhatsAppWebSender m_web;
};
