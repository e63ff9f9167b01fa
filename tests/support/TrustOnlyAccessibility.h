#pragma once

#include "platform/Accessibility.h"

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace Support {

// An accessibility interface that answers only the trusted check, as the test sets it; the
// planner and the window ask nothing else of it.
class TrustOnlyAccessibility final : public Accessibility {
public:
    bool trusted = false;
    int trustRequests = 0;
    // The questions that wait for their answer (the sending path asks them, on the worker).
    mutable std::atomic<int> blockingAsks = 0;
    // While set, askTrusted() leaves its answers waiting, as a hung bus does.
    bool answerLater = false;
    std::vector<std::function<void(bool)>> pending;
    // The desktop's consent to type (Wayland asks; notNeeded is X11), and the asks for it that
    // wait for the test to answer them.
    TypingConsent typing = TypingConsent::notNeeded;
    std::vector<std::function<void(TypingConsent)>> typingAsks;

    bool isTrusted() const override
    {
        ++blockingAsks;
        return trusted;
    }
    void askTrusted(QObject*, std::function<void(bool)> answer) override
    {
        if (answerLater)
            pending.push_back(std::move(answer));
        else
            answer(trusted);
    }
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
    TypingConsent typingConsent() override { return typing; }
    void allowTyping(QObject*, std::function<void(TypingConsent)> answer) override
    {
        typingAsks.push_back(std::move(answer));
    }
    // The desktop answers every ask waiting.
    void answerTyping(TypingConsent consent)
    {
        typing = consent;
        for (auto& answer : std::exchange(typingAsks, {}))
            answer(consent);
    }
};

} // namespace Support
