#include "scheduler/PreCheck.h"

#include "platform/Accessibility.h"
#include "platform/PlatformWords.h"
#include "whatsapp/web/WhatsAppWebSender.h"
#include "whatsapp/WebAccount.h"
#include "whatsapp/WhatsAppDelivery.h"

#include <algorithm>
#include <cmath>

namespace PreCheck {

std::optional<QString> problem(Accessibility& accessibility, Clock& clock, const QString& bundle,
                               bool toGroup, std::stop_token stop)
{
    if (!accessibility.isTrusted())
        return PlatformWords::accessibilityOff();
    // The dialect that will send is asked: the application when it runs, else WhatsApp Web.
    if (!accessibility.runningApplication(bundle)) {
        if (!WhatsAppDelivery::webMaySend(bundle, WebAccount::isBusiness()))
            return SendError::businessOnWeb().description();
        WhatsAppWebSender web(WhatsAppDelivery::configuredWebAddress(), accessibility, clock);
        web.setStop(std::move(stop));
        if (const std::optional<SendError> page = web.pageProblem()) {
            return page->kind == SendError::Kind::webNotOpen ? PlatformWords::whatsAppNotOpen()
                                                             : page->description();
        }
    }
    if (accessibility.screenLocked())
        return PlatformWords::screenIsLocked();
    if (toGroup && accessibility.keysGoToActiveWindow())
        return PlatformWords::groupNeedsFront();
    return std::nullopt;
}

QString notice(const PlannedMessage& message, double secondsAhead, const QString& problem)
{
    const int minutes = std::max(1, int(std::ceil(secondsAhead / 60.0)));
    const QString when =
        minutes == 1 ? QStringLiteral("In 1 minute") : QStringLiteral("In %1 minutes").arg(minutes);
    return when + QStringLiteral(": \u201C") + message.title + QStringLiteral("\u201D over ") +
           PlatformWords::channelName(message.channel) + QStringLiteral(". ") + problem;
}

} // namespace PreCheck
