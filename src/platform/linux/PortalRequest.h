#pragma once

#include <optional>
#include <QDBusConnection>
#include <QVariantList>
#include <QVariantMap>

// One round trip to the desktop portal that answers through a Request object: the call returns
// the request's path at once and the outcome comes later as its Response signal (after a
// dialog, perhaps). The signal is subscribed to before the call, on the path the portal will
// use, so that a quick answer is not missed. Blocks the calling thread (which needs an event
// loop of its own, as every QThread has) until the answer or the timeout.
namespace PortalRequest {

// What the portal answered: 0 granted, 1 cancelled by the user, 2 anything else; "unanswered"
// when the request was made but no answer came in time, "none" when the call itself failed.
struct Answer {
    enum class Outcome { granted, cancelled, failed, unanswered, none };
    Outcome outcome = Outcome::none;
    QVariantMap results;
};

// Calls `method` of org.freedesktop.portal.<interface> with `arguments`, whose last one is the
// options map; a handle_token is added to it.
Answer call(QDBusConnection bus, const QString& interface, const QString& method,
            QVariantList arguments, int timeoutMs);

// A token the portal accepts in object paths, fresh for each call.
QString token(const char* prefix);

} // namespace PortalRequest
