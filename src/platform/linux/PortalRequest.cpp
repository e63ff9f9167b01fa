/*
 * Sends a portal method call and turns its later Response signal into an Answer. Each call makes a
 * fresh token, derives the request's path from it, and connects a stack-held listener there before
 * sending. A nested event loop then runs until the listener's slot or a timer quits it. The
 * outcome moves from none to unanswered once the call is accepted, and the slot overwrites that
 * with the real one.
 */
#include "platform/linux/PortalRequest.h"

#include "platform/linux/PortalBus.h"

#include <atomic>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

namespace PortalRequest {

namespace {

using PortalBus::service;

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The receiver of one Response signal; lives on the calling thread for the call's length.
class Listener : public QObject {
    Q_OBJECT

public:
    Answer answer;
    QEventLoop loop;

public Q_SLOTS:
    void response(uint code, const QVariantMap& results)
    {
        answer.outcome = code == 0   ? Answer::Outcome::granted
                         : code == 1 ? Answer::Outcome::cancelled
                                     : Answer::Outcome::failed;
        answer.results = results;
        loop.quit();
    }
};

// The path the portal gives a request: its caller's unique name without the colon, dots as
// underscores, then the token.
QString requestPath(const QDBusConnection& bus, const QString& handleToken)
{
    // With the unique name ":1.42" and token "qv_7" the path ends in "1_42/qv_7".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, handleToken);
}

} // namespace

QString token(const char* prefix)
{
    // Shared by all threads and prefixes, so two calls at once cannot get the same number.
    static std::atomic<int> counter = 0;
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(++counter);
}

Answer call(QDBusConnection bus, const QString& interface, const QString& method,
            QVariantList arguments, int timeoutMs)
{
    // The outcome stays none here; last() below needs a non-empty list.
    if (!bus.isConnected() || arguments.isEmpty())
        return {};
    const QString handleToken = token("qv");
    QVariantMap options = arguments.last().toMap();
    options.insert(QStringLiteral("handle_token"), handleToken);
    arguments.last() = options;

    Listener listener;
    const QString path = requestPath(bus, handleToken);
    if (!bus.connect(service, path, requestInterface, QStringLiteral("Response"), &listener,
                     SLOT(response(uint, QVariantMap))))
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, PortalBus::path, QStringLiteral("org.freedesktop.portal.") + interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // Set before the loop runs, so that it remains only if the timer ends the wait.
        listener.answer.outcome = Answer::Outcome::unanswered;
        // The wait gets the full timeout again, after whatever the call itself took. With the loop
        // as context, the timer dies with it after an early answer.
        QTimer::singleShot(timeoutMs, &listener.loop, &QEventLoop::quit);
        listener.loop.exec();
    }
    bus.disconnect(service, path, requestInterface, QStringLiteral("Response"), &listener,
                   SLOT(response(uint, QVariantMap)));
    return listener.answer;
}

} // namespace PortalRequest

#include "PortalRequest.moc"
