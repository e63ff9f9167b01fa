/*
 * Builds the mail link for feature requests from an address, a version and translated text,
 * letting the URL classes do the escaping.
 */
#include "plan/Support.h"

#include "platform/PlatformWords.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace Support {

QString address()
{
    // The macro must expand to a string literal, since QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(QV_SUPPORT_ADDRESS);
}

QUrl featureRequestURL(const QString& address, const QString& version)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(
        QStringLiteral("subject"),
        QCoreApplication::translate("Support", "Quillon Vanta: a feature I would like"));
    query.addQueryItem(
        QStringLiteral("body"),
        QCoreApplication::translate(
            "Support", "What I would like Quillon Vanta to do:\n\n\n\n(Quillon Vanta %1%2")
            .arg(version, PlatformWords::featureRequestSystem()));
    url.setQuery(query);
    if (url.isValid())
        return url;
    return QUrl(QStringLiteral("mailto:") + address);
}

QUrl featureRequestURL()
{
    return featureRequestURL(address(), QCoreApplication::applicationVersion());
}

} // namespace Support
