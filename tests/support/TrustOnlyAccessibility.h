#pragma once

#include "platform/Accessibility.h"

namespace Support {

// An accessibility interface that answers only the trusted check, as the test sets it; the
// planner and the window ask nothing else of it.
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

} // namespace Support
