#pragma once

#include "model/Calendar.h"
#include "model/PlannedMessage.h"
#include "platform/Accessibility.h"
#include "platform/Desktop.h"
#include "scheduler/Planner.h"
#include "support/VirtualClock.h"
#include "support/Wall.h"

#include <QTemporaryDir>

// An accessibility interface that answers only the trusted check, as the test sets it.
class TrustOnlyAccessibility final : public Accessibility {
public:
    bool trusted = false;
    int trustRequests = 0;

    bool isTrusted() const override { return trusted; }
    void requestTrust() override { ++trustRequests; }
    std::optional<RunningApplication> runningApplication(const QString&) override { return {}; }
    ElementRef applicationElement(qint32, double) override { return nullptr; }
    std::optional<QString> text(const ElementRef&, const QString&) override { return {}; }
    std::optional<QList<ElementRef>> elements(const ElementRef&, const QString&) override
    {
        return {};
    }
    void setBoolean(const ElementRef&, const QString&, bool) override {}
    void perform(const ElementRef&, const QString&) override {}
    bool post(qint32, const KeyEvent&) override { return false; }
    bool screenLocked() override { return false; }
    void openWithoutActivating(const QUrl&, double) override {}
};

// Records what the window asks of the desktop.
class RecordingDesktop final : public Desktop {
public:
    QList<QUrl> links;

    void copyToClipboard(const QString&) override {}
    void openLink(const QUrl& link) override { links.append(link); }
    void bringToFront() override {}
    void notify(const QString&, const QString&) override {}
    void requestNotificationPermission() override {}
};

// A planner over a plan in a temporary folder, on a virtual clock that reads 3 March 2025,
// 10:15:30 in the tests' zone (TZ is set by the test's environment).
struct UiFixture {
    QTemporaryDir folder;
    Calendar calendar = Calendar::current();
    Support::VirtualClock clock{Support::wall(calendar, 2025, 3, 3, 10, 15, 30)};
    TrustOnlyAccessibility accessibility;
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
