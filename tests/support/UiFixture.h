#pragma once

#include "model/Calendar.h"
#include "model/PlannedMessage.h"
#include "platform/Accessibility.h"
#include "platform/Desktop.h"
#include "scheduler/Planner.h"
#include "support/TrustOnlyAccessibility.h"
#include "support/VirtualClock.h"
#include "support/Wall.h"

#include <QTemporaryDir>

// Records what the window asks of the desktop.
class RecordingDesktop final : public Desktop {
public:
    QList<QUrl> links;
    // What opens every scheme's links: an app's name, or none.
    std::optional<QString> handler = QString();

    void copyToClipboard(const QString&) override {}
    std::optional<QString> handlerFor(const QString&) override { return handler; }
    std::optional<LinkFailure> openLink(const QUrl& link) override
    {
        links.append(link);
        return std::nullopt;
    }
    void bringToFront() override {}
    bool startsAtLogin() override { return false; }
    std::optional<QString> setStartAtLogin(bool) override { return std::nullopt; }
    void notify(const QString&, const QString&) override {}
    void notifyWithAction(const QString&, const QString&, const QString&,
                          std::function<void()>) override
    {}
    void requestNotificationPermission() override {}
};

// A planner over a plan in a temporary folder, on a virtual clock that reads 3 March 2025,
// 10:15:30 in the tests' zone (TZ is set by the test's environment).
struct UiFixture {
    QTemporaryDir folder;
    Calendar calendar = Calendar::current();
    Support::VirtualClock clock{Support::wall(calendar, 2025, 3, 3, 10, 15, 30)};
    Support::TrustOnlyAccessibility accessibility;
    RecordingDesktop desktop;
    Planner planner{Platform{&clock, &accessibility, nullptr, &desktop}, folder.path()};

    PlanStore& store() { return planner.store(); }

    Instant at(int day, int hour, int minute = 0) const
    {
        return Support::wall(calendar, 2025, 3, day, hour, minute);
    }

    // A WhatsApp message to one person, ready to save.
    static PlannedMessage message(const QString& title, Instant start,
                                  Repeat rule = Repeat::never())
    {
        PlannedMessage m;
        m.title = title;
        m.start = start;
        m.rule = rule;
        m.text = QStringLiteral("Hello {first}");
        Recipient r;
        r.name = QStringLiteral("Ann");
        r.address = QStringLiteral("+31 6 1234 5678");
        m.recipients = {r};
        return m;
    }

    void setMessages(const QList<PlannedMessage>& messages) { store().setMessages(messages); }
};
