#pragma once

#include "platform/Desktop.h"

#include <QStringList>

namespace Support {

// A desktop that records what was asked of it, in order, one readable line per call:
// "copy: <text>", "open: <encoded link>", "front", "notify: <title> | <body>", "permission".
class FakeDesktop final : public Desktop {
public:
    QStringList calls;

    void copyToClipboard(const QString& text) override;
    void openLink(const QUrl& link) override;
    void bringToFront() override;
    void notify(const QString& title, const QString& body) override;
    void requestNotificationPermission() override;
};

} // namespace Support
