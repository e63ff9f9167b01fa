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

    WhatsAppDelivery(const QString& bundle, const QString& webAddress, Accessibility& accessibility,
                     Clock& clock);

    // Requested when the app quits: every wait of both dialects wakes.
    void setStop(const std::stop_token& stop);

    std::optional<SendError> send(const QString& text, const std::optional<QString>& phone,
                                  const std::optional<QString>& chatName);

private:
    Accessibility& m_accessibility;
    WhatsAppSender m_native;
    WhatsAppWebSender m_web;
};
