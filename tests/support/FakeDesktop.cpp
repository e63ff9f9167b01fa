#include "support/FakeDesktop.h"

namespace Support {

void FakeDesktop::copyToClipboard(const QString& text)
{
    calls.append(QStringLiteral("copy: ") + text);
}

void FakeDesktop::openLink(const QUrl& link)
{
    calls.append(QStringLiteral("open: ") + QString::fromLatin1(link.toEncoded()));
}

void FakeDesktop::bringToFront()
{
    calls.append(QStringLiteral("front"));
}

void FakeDesktop::notify(const QString& title, const QString& body)
{
    calls.append(QStringLiteral("notify: ") + title + QStringLiteral(" | ") + body);
}

void FakeDesktop::requestNotificationPermission()
{
    calls.append(QStringLiteral("permission"));
}

} // namespace Support
