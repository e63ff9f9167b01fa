/*
 * Finds the first obstacle to a coming send and words it for the user. The checks run in a fixed
 * order and return at the first hit, so one call names one obstacle even when several exist. An
 * empty result means that none of them hit at that moment; nothing is kept for the next call.
 * notice() then wraps such a sentence with the message's title, channel and the time left.
 */
#include "scheduler/PreCheck.h"

#include "platform/Accessibility.h"
#include "platform/Desktop.h"
#include "platform/PlatformWords.h"
#include "scheduler/HandOver.h"
#include "whatsapp/web/WhatsAppWebSender.h"
#include "whatsapp/WebAccount.h"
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
        // Decided before the page is asked, so a bundle that may not go over the web returns
        // without waiting for a browser.
        if (!WhatsAppDelivery::webMaySend(bundle, WebAccount::isBusiness()))
            return SendError::businessOnWeb().description();
        WhatsAppWebSender web(WhatsAppDelivery::configuredWebAddress(), accessibility, clock);
        // Must come before pageProblem(), whose waits end early only through this token.
        web.setStop(std::move(stop));
        if (const std::optional<SendError> page = web.pageProblem()) {
            // Here neither the application nor a page is open, so the general wording fits better
            // than the web one.
            return page->kind == SendError::Kind::webNotOpen ? PlatformWords::whatsAppNotOpen()
                                                             : page->description();
        }
    }
    if (accessibility.screenLocked())
        return PlatformWords::screenIsLocked();
    const TypingConsent consent = accessibility.typingConsent();
    // Any consent but these two counts as a problem, and only for groups, whose text is typed as
    // keys.
    if (toGroup && consent != TypingConsent::notNeeded && consent != TypingConsent::allowed)
        return PlatformWords::typingNotAllowedAhead();
    if (toGroup && accessibility.keysGoToActiveWindow())
        return PlatformWords::groupNeedsFront();
    return std::nullopt;
}

std::optional<QString> handOverProblem(Channel channel, Desktop& desktop)
{
    const std::optional<QString> scheme = HandOver::scheme(channel);
    if (!scheme || desktop.handlerFor(*scheme))
        return std::nullopt;
    return noHandler(channel);
}

QString noHandler(Channel channel)
{
    return QCoreApplication::translate("PreCheck", "No app on this computer opens %1 links: at "
                                                   "the time, the text will be on the clipboard "
                                                   "only, for you to paste.")
        .arg(PlatformWords::channelName(channel));
}

QString notice(const PlannedMessage& message, double secondsAhead, const QString& problem)
{
    // 300 s gives 5 and 241 s also gives 5; zero or a negative lead is lifted to 1.
    const int minutes = std::max(1, int(std::ceil(secondsAhead / 60.0)));
    // Two texts, so that the source reads right without a list of its own.
    const QString text =
        minutes == 1
            ? QCoreApplication::translate("PreCheck", "In %n minute: \u201C%1\u201D over %2. %3",
                                          nullptr, minutes)
            : QCoreApplication::translate("PreCheck", "In %n minutes: \u201C%1\u201D over %2. %3",
                                          nullptr, minutes);
    // One arg() call fills all three places in a single pass, so a title containing "%2" stays as
    // typed.
    return text.arg(message.title, PlatformWords::channelName(message.channel), problem);
}

} // namespace PreCheck
