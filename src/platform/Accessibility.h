#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QObject;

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
// it is not empty; virtual key 0 carries text, 36 is Return, 51 Backspace,
// 119 End.
struct KeyEvent {
    quint16 virtualKey = 0;
    bool down = true;
    QString unicode;
    bool shift = false;
    bool operator==(const KeyEvent&) const = default;
};

// Why keys for a process did not go out when post() said so: the session can type none (an X
// server's XTest is missing, the desktop offers no keyboard), the target's window was not the
// active one (Wayland delivers keys to whatever window is), or the user declined the desktop's
// request to type, or had not been asked yet (a send never raises the desktop's dialog itself).
enum class KeyRefusal { noKeyboard, notInFront, notAllowed, notAllowedYet };

// Whether the desktop lets this app type into other windows: it needs no consent (X11), or it
// asks the user (Wayland's portal) and the answer is not asked for yet, pending, yes or no.
enum class TypingConsent { notNeeded, notYet, asking, allowed, refused };

// A web page as the browser showing it publishes it on the accessibility bus.
struct WebDocument {
    ElementRef element;
    qint32 pid = 0;
    QString url;
    QString name;
    // False for a background tab the browser keeps in its tree.
    bool showing = false;
    // The browser window (its frame) the page is in; null where none was found.
    ElementRef window = {};
};

// One tab of a browser window's tab strip, as the browser itself publishes it: its name (the
// page's title) and whether it is the one the window shows.
struct BrowserTab {
    ElementRef element;
    QString name;
    bool selected = false;
};

// What a search below one element matches: elements of this role (named as "AXRole" reads it),
// in all of these states ("showing", "editable", "focused", ...), and, when `attribute` is not
// empty, whose object attribute of that name (the HTML "id", "class", "tag", "xml-roles") equals
// `value`. At most `limit` are returned when it is positive, in tree order.
struct ElementQuery {
    QString role = {};
    QStringList states = {};
    QString attribute = {};
    QString value = {};
    int limit = 0;
};

// The element interface the WhatsApp automation is written against. Attribute names are the
// ones the automation speaks ("AXIdentifier", "AXRole", "AXDescription", "AXHelp", "AXValue",
// "AXChildren", "AXFocused"; action "AXPress"); an implementation maps them to its desktop.
// No operation fails loudly: a failed or slow request reads as absent.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether this process may read and drive other applications. It may wait on the desktop:
    // the GUI thread asks with askTrusted().
    virtual bool isTrusted() const = 0;
    // The same question without blocking: `answer` runs on the thread of `context` once the
    // answer is in, and never after `context` is gone. By default it is answered at once.
    virtual void askTrusted(QObject* context, std::function<void(bool trusted)> answer)
    {
        Q_UNUSED(context);
        answer(isTrusted());
    }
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
    // Why the last post() to that process failed.
    virtual KeyRefusal keyRefusal(qint32 pid)
    {
        Q_UNUSED(pid);
        return KeyRefusal::noKeyboard;
    }

    virtual bool screenLocked() = 0;
    // Whether synthetic keys go to whichever window is active (Wayland), so that typing needs the
    // target in front, rather than to the target's own window.
    virtual bool keysGoToActiveWindow() { return false; }
    // Where the desktop asks before the app may type (group messages): what it answered so far.
    virtual TypingConsent typingConsent() { return TypingConsent::notNeeded; }
    // Whether the desktop remembered an earlier yes, so that asking again may need no dialog.
    virtual bool typingRemembered() { return false; }
    // Asks the desktop now, while the user is there (its dialog may show); the consent is kept
    // for the life of the process. `answer` runs on the thread of `context` once the desktop has
    // answered, and never after `context` is gone.
    virtual void allowTyping(QObject* context, std::function<void(TypingConsent)> answer)
    {
        Q_UNUSED(context);
        answer(typingConsent());
    }

    // Opens a link in the application registered for its scheme without bringing it forward;
    // waits up to `timeoutSeconds` for the open to complete. The outcome is not reported.
    virtual void openWithoutActivating(const QUrl& link, double timeoutSeconds) = 0;

    // What web pages need beyond that. Where an implementation cannot do it, it finds and does
    // nothing.

    // Every web document of every application on the bus.
    virtual QList<WebDocument> webDocuments() { return {}; }
    // The elements below `root` (not `root` itself) that match, found by the application in one
    // request rather than by walking the tree.
    virtual QList<ElementRef> matches(const ElementRef& root, const ElementQuery& query)
    {
        Q_UNUSED(root);
        Q_UNUSED(query);
        return {};
    }
    // One object attribute ("id", "class", "tag", "xml-roles"); absent when it has none.
    virtual std::optional<QString> objectAttribute(const ElementRef& element, const QString& name)
    {
        Q_UNUSED(element);
        Q_UNUSED(name);
        return std::nullopt;
    }
    virtual bool hasState(const ElementRef& element, const QString& state)
    {
        Q_UNUSED(element);
        Q_UNUSED(state);
        return false;
    }
    // Whether the keyboard types this character with a key of its own. Others need a key lent
    // for the moment, and a receiver that reads the keyboard map late needs time to see it.
    virtual bool keyboardHas(char32_t character)
    {
        Q_UNUSED(character);
        return true;
    }
    // Whether the element offers an action that presses it ("AXPress" finds it).
    virtual bool pressable(const ElementRef& element)
    {
        Q_UNUSED(element);
        return true;
    }
    // Whether two references name the same element (a page still the one it was).
    virtual bool same(const ElementRef& a, const ElementRef& b) { return a == b; }
    // The tabs of a browser window's tab strip (never what a page calls tabs), in strip order.
    virtual QList<BrowserTab> browserTabs(const ElementRef& window)
    {
        Q_UNUSED(window);
        return {};
    }
    // Opens a link in the running browser of that process (a new tab of the same profile). False
    // when it could not be handed over.
    virtual bool openInBrowser(qint32 pid, const QUrl& link, double timeoutSeconds)
    {
        Q_UNUSED(pid);
        Q_UNUSED(link);
        Q_UNUSED(timeoutSeconds);
        return false;
    }
};
