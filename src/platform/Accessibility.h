#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// One element of another application's accessibility tree (the application itself or anything
// inside it). Opaque: only the Accessibility implementation that made it looks inside.
class Element {
public:
    virtual ~Element() = default;
};
using ElementRef = std::shared_ptr<Element>;

// A running instance of an application, found by its identifier.
struct RunningApplication {
    qint32 pid = 0;
};

// One synthetic key event posted to a process. `unicode` replaces the key's own character when
// it is not empty; virtual key 0 carries text, 36 is Return.
struct KeyEvent {
    quint16 virtualKey = 0;
    bool down = true;
    QString unicode;
    bool shift = false;
    bool operator==(const KeyEvent&) const = default;
};

// The element interface the WhatsApp automation is written against. Attribute names are the
// ones the automation speaks ("AXIdentifier", "AXRole", "AXDescription", "AXHelp", "AXValue",
// "AXChildren", "AXFocused"; action "AXPress"); an implementation maps them to its desktop.
// No operation fails loudly: a failed or slow request reads as absent.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether this process may read and drive other applications.
    virtual bool isTrusted() const = 0;
    // Asks the desktop to allow it ("Open the permission").
    virtual void requestTrust() = 0;

    // The first running instance of the application with this identifier, never launching it.
    virtual std::optional<RunningApplication> runningApplication(const QString& identifier) = 0;
    // The application element of a process; requests through it give up after the timeout.
    virtual ElementRef applicationElement(qint32 pid, double timeoutSeconds) = 0;

    // Absent when the request fails or the value is not of that kind.
    virtual std::optional<QString> text(const ElementRef& element, const QString& attribute) = 0;
    virtual std::optional<QList<ElementRef>> elements(const ElementRef& element,
                                                      const QString& attribute) = 0;
    // Effects only; results are read back by the caller, never trusted.
    virtual void setBoolean(const ElementRef& element, const QString& attribute, bool value) = 0;
    virtual void perform(const ElementRef& element, const QString& action) = 0;

    // Posts one key event to that process only, not to the frontmost one. False when the event
    // could not be made.
    virtual bool post(qint32 pid, const KeyEvent& event) = 0;

    virtual bool screenLocked() = 0;

    // Opens a link in the application registered for its scheme without bringing it forward;
    // waits up to `timeoutSeconds` for the open to complete. The outcome is not reported.
    virtual void openWithoutActivating(const QUrl& link, double timeoutSeconds) = 0;
};
