/*
 * Checks permission and screen lock, then gives a send to the native application if it is running,
 * else to the page in the browser. Both senders are built up front and share one accessibility
 * object and clock. Whether the web route is allowed is settled at construction, so a changed
 * setting needs a new object.
 */
#include "whatsapp/WhatsAppDelivery.h"

#include "whatsapp/native/WhatsAppSender.h"
#include "whatsapp/web/WebAnchors.h"

QString WhatsAppDelivery::configuredWebAddress()
{
    const QString configured = qEnvironmentVariable("QVN_WHATSAPP_WEB");
    return configured.isEmpty() ? WebAnchors::defaultAddress : configured;
}

WhatsAppDelivery::WhatsAppDelivery(const QString& bundle, const QString& webAddress,
                                   Accessibility& accessibility, Clock& clock, bool webIsBusiness)
    : m_accessibility(accessibility), m_webMaySend(webMaySend(bundle, webIsBusiness)),
      m_native(bundle, accessibility, clock), m_web(webAddress, accessibility, clock)
{}

bool WhatsAppDelivery::webMaySend(const QString& bundle, bool webIsBusiness)
{
    return bundle != WhatsAppSender::businessBundle || webIsBusiness;
}

void WhatsAppDelivery::setStop(const std::stop_token& stop)
{
    m_native.setStop(stop);
    m_web.setStop(stop);
}

std::optional<SendError> WhatsAppDelivery::send(const QString& text,
                                                const std::optional<QString>& phone,
                                                const std::optional<QString>& chatName)
{
    if (!m_accessibility.isTrusted())
        return SendError::noPermission();
    if (m_accessibility.screenLocked())
        return SendError::screenLocked();
    // The native result is final: a failure here may follow a press of Send, so trying the web as
    // well could deliver the text twice.
    if (m_native.running())
        return m_native.send(text, phone, chatName);
    // The page cannot tell the accounts apart: nothing is typed into an account not known to be
    // the one asked for.
    if (!m_webMaySend)
        return SendError::businessOnWeb();
    const std::optional<SendError> outcome = m_web.send(text, phone, chatName);
    // The application was already found not running, so a missing page means neither route exists.
    if (outcome && outcome->kind == SendError::Kind::webNotOpen)
        return SendError::notRunningAnywhere();
    return outcome;
}
