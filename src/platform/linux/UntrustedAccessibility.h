#pragma once

#include "platform/Accessibility.h"

// Stands in where this build has no way to drive other applications: never trusted, so the
// window shows its permission banner and nothing pretends to send; every request reads as
// absent.
class UntrustedAccessibility final : public Accessibility {
public:
    bool isTrusted() const override;
    void requestTrust() override;
    std::optional<RunningApplication> runningApplication(const QString& identifier) override;
    ElementRef applicationElement(qint32 pid, double timeoutSeconds) override;
    std::optional<QString> text(const ElementRef& element, const QString& attribute) override;
    std::optional<QList<ElementRef>> elements(const ElementRef& element,
                                              const QString& attribute) override;
    void setBoolean(const ElementRef& element, const QString& attribute, bool value) override;
    void perform(const ElementRef& element, const QString& action) override;
    bool post(qint32 pid, const KeyEvent& event) override;
    bool screenLocked() override;
    void openWithoutActivating(const QUrl& link, double timeoutSeconds) override;
};
