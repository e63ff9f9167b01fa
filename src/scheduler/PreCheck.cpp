#include "scheduler/PreCheck.h"

#include "platform/Accessibility.h"
#include "platform/PlatformWords.h"
#include "whatsapp/web/WhatsAppWebSender.h"
#include "whatsapp/WhatsAppDelivery.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace PreCheck {

std::optional<QString> problem(Accessibility& accessibility, Clock& clock, const QString& bundle,
                               bool toGroup, std::stop_token stop)
{
    if (!accessibility.isTrusted())
        return PlatformWords::accessibilityOff();
    // The dialect that will send is asked: the application when it runs, else WhatsApp Web.
    if (!accessibility.runningApplication(bundle)) {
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
    // Two texts, so that the source reads right without a list of its own.
    const QString text =
        minutes == 1
            ? QCoreApplication::translate("PreCheck", "In %n minute: \u201C%1\u201D over %2. %3",
                                          nullptr, minutes)
            : QCoreApplication::translate("PreCheck", "In %n minutes: \u201C%1\u201D over %2. %3",
                                          nullptr, minutes);
    return text.arg(message.title, PlatformWords::channelName(message.channel), problem);
}

} // namespace PreCheck
