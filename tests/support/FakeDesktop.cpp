/*
 * Turns desktop requests into lines in `calls`, so a test can compare them as text. Answers about
 * links come from `linkFailure` and `handlerName`, which the test sets beforehand, and
 * notification actions are kept for the test to run.
 */
#include "support/FakeDesktop.h"

namespace Support {

void FakeDesktop::copyToClipboard(const QString& text)
{
    calls.append(QStringLiteral("copy: ") + text);
}

// Leaves no line in `calls`. Any failure other than noApp still names a handler.
std::optional<QString> FakeDesktop::handlerFor(const QString&)
{
    if (linkFailure == LinkFailure::noApp)
        return std::nullopt;
    return handlerName;
}

std::optional<LinkFailure> FakeDesktop::openLink(const QUrl& link)
{
    // Recorded before the result is known, so a link that fails to open is listed too.
    calls.append(QStringLiteral("open: ") + QString::fromLatin1(link.toEncoded()));
    return linkFailure;
}

void FakeDesktop::bringToFront()
{
    calls.append(QStringLiteral("front"));
}

void FakeDesktop::notify(const QString& title, const QString& body)
{
    calls.append(QStringLiteral("notify: ") + title + QStringLiteral(" | ") + body);
}

void FakeDesktop::notifyWithAction(const QString& title, const QString& body, const QString& action,
                                   std::function<void()> onAction)
{
    calls.append(QStringLiteral("notify: ") + title + QStringLiteral(" | ") + body +
                 QStringLiteral(" [") + action + u']');
    // Not run here: the test calls it to play the user's click. The next call replaces it.
    lastAction = std::move(onAction);
}

void FakeDesktop::notifyWithActions(const QString& title, const QString& body,
                                    const QList<NoticeAction>& actions)
{
    QStringList labels;
    for (const NoticeAction& action : actions)
        labels << action.label;
    calls.append(QStringLiteral("notify: ") + title + QStringLiteral(" | ") + body +
                 QStringLiteral(" [") + labels.join(QStringLiteral(", ")) + u']');
    lastActions = actions;
}

void FakeDesktop::requestNotificationPermission()
{
    calls.append(QStringLiteral("permission"));
}

} // namespace Support
