/*
 * Answers each accessibility request with a fixed result: queries give an empty optional or null,
 * and actions do nothing. No state is kept, so calls may come in any order and requestTrust()
 * changes no later answer.
 */
#include "platform/linux/UntrustedAccessibility.h"

bool UntrustedAccessibility::isTrusted() const
{
    return false;
}

void UntrustedAccessibility::requestTrust() {}

std::optional<RunningApplication> UntrustedAccessibility::runningApplication(const QString&)
{
    return std::nullopt;
}

// Null for any process id; text() and elements() ignore the element they get, so passing this one
// on is harmless.
ElementRef UntrustedAccessibility::applicationElement(qint32, double)
{
    return nullptr;
}

std::optional<QString> UntrustedAccessibility::text(const ElementRef&, const QString&)
{
    return std::nullopt;
}

std::optional<QList<ElementRef>> UntrustedAccessibility::elements(const ElementRef&, const QString&)
{
    return std::nullopt;
}

void UntrustedAccessibility::setBoolean(const ElementRef&, const QString&, bool) {}

void UntrustedAccessibility::perform(const ElementRef&, const QString&) {}

bool UntrustedAccessibility::post(qint32, const KeyEvent&)
{
    return false;
}

// Reported locked, so that any caller that gets this far stops before typing anywhere.
bool UntrustedAccessibility::screenLocked()
{
    return true;
}

void UntrustedAccessibility::openWithoutActivating(const QUrl&, double) {}
