/*
 * Answers the Accessibility interface on Linux by turning its AX names into AT-SPI requests. An
 * application element carries its process and a timeout, which its children inherit, so reads
 * further down the tree keep the limit set at the top. A request that fails reads as absent, and
 * an action that finds nothing to act on does nothing. Keys and the consent to type are kept in
 * one typing object, while session questions and web page queries go to their own helpers. Asking
 * for consent runs on a separate thread that uses the typing object, so the destructor ends that
 * thread first.
 */
#include "platform/linux/AtspiAccessibility.h"

#include "platform/linux/AtspiAppId.h"
#include "platform/linux/AtspiBus.h"
#include "platform/linux/AtspiSession.h"
#include "platform/linux/AtspiWebQueries.h"
#include "platform/linux/BrowserCommand.h"

#include <algorithm>
#include <cmath>
#include <QPointer>
#include <QThread>

using namespace AtspiBus;

namespace {

// How long the user has to answer the desktop's dialog after asking for it.
constexpr int consentTimeoutMs = 180000;

// What the engines call pressing: an element's own click, or (where the page listens at its
// root, as React does) the click of an ancestor, which Chromium names "clickAncestor" and
// Firefox "click ancestor".
bool isPressAction(const QString& name)
{
    // Lower case without spaces brings both engines' spellings together: "clickAncestor" and
    // "click ancestor" each become "clickancestor".
    const QString lower = name.toLower().remove(u' ');
    return lower == u"press" || lower == u"click" || lower == u"activate" ||
           lower == u"clickancestor" || lower == u"jump";
}

// Finds the first action, in the element's own order, whose name means pressing. An action whose
// name cannot be read is passed over; an element without actions, or whose count fails, has no
// index.
std::optional<gint> pressIndex(Requests& requests, AtspiAccessible* accessible)
{
    GRef<AtspiAction> actions(atspi_accessible_get_action_iface(accessible));
    if (!actions)
        return std::nullopt;
    const gint count = atspi_action_get_n_actions(actions.get(), requests.error());
    if (requests.failed())
        return std::nullopt;
    for (gint i = 0; i < count; ++i) {
        const std::optional<QString> name =
            takeText(requests, atspi_action_get_action_name(actions.get(), i, requests.error()));
        if (name && isPressAction(*name))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> textContent(Requests& requests, AtspiAccessible* accessible)
{
    GRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text)
        return std::nullopt;
    const gint count = atspi_text_get_character_count(text.get(), requests.error());
    if (requests.failed() || count < 0)
        return std::nullopt;
    // An element with empty text has a value, the empty string, which callers can tell from the
    // absent result of a failed read.
    if (count == 0)
        return QString();
    return takeText(requests, atspi_text_get_text(text.get(), 0, count, requests.error()));
}

} // namespace

AtspiAccessibility::AtspiAccessibility() = default;

AtspiAccessibility::~AtspiAccessibility()
{
    if (!m_asking)
        return;
    // Quitting while the desktop's dialog is open: its wait ends now (every event loop of the
    // thread exits, and later ones return at once), not when the dialog would time out.
    m_asking->quit();
    // The thread's work calls into m_typing, so it must have returned before the members are
    // destroyed, and a QThread must not be deleted while it runs.
    m_asking->wait();
    delete m_asking;
}

bool AtspiAccessibility::isTrusted() const
{
    return AtspiSession::accessibilityEnabled();
}

void AtspiAccessibility::askTrusted(QObject* context, std::function<void(bool trusted)> answer)
{
    AtspiSession::askAccessibilityEnabled(context, std::move(answer));
}

void AtspiAccessibility::requestTrust()
{
    AtspiSession::enableAccessibility();
}

std::optional<RunningApplication> AtspiAccessibility::runningApplication(const QString& identifier)
{
    const QStringList ids = AtspiAppId::wanted(identifier);
    Requests requests(lookupTimeoutMs);
    const auto apps = applications(requests);
    // The process's own records first; asking applications their names costs a request each,
    // which a hung one would make slow.
    for (const auto& [app, pid] : apps) {
        if (AtspiAppId::processMatches(pid, ids))
            return RunningApplication{pid};
    }
    // Reached only when no process record matched, so a match by record wins over a match by name
    // even when its application comes later in the list.
    for (const auto& [app, pid] : apps) {
        const std::optional<QString> name = accessibleProperty(app.get(), "Name", lookupTimeoutMs);
        if (name && ids.contains(*name))
            return RunningApplication{pid};
    }
    return std::nullopt;
}

ElementRef AtspiAccessibility::applicationElement(qint32 pid, double timeoutSeconds)
{
    // Seconds become whole milliseconds, at least one: 0.25 gives 250, while 0.0002 rounds to 0
    // and is raised to 1.
    return application(pid, std::max(1, int(std::lround(timeoutSeconds * 1000))));
}

// Maps each attribute name to one AT-SPI read, made with the element's own timeout. A name not
// handled here is absent, just like a failed read.
std::optional<QString> AtspiAccessibility::text(const ElementRef& element, const QString& attribute)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return std::nullopt;
    Requests requests(target->timeoutMs);
    AtspiAccessible* accessible = target->accessible;
    if (attribute == u"AXIdentifier")
        return accessibleProperty(accessible, "AccessibleId", target->timeoutMs);
    // The accessible's Name answers AXDescription; its Description answers AXHelp below. The two
    // are easily swapped.
    if (attribute == u"AXDescription")
        return accessibleProperty(accessible, "Name", target->timeoutMs);
    if (attribute == u"AXHelp")
        return accessibleProperty(accessible, "Description", target->timeoutMs);
    if (attribute == u"AXValue")
        return textContent(requests, accessible);
    if (attribute == u"AXRole") {
        // The call returns a role value even when it fails, so the error is checked before the
        // value is turned into a name.
        const AtspiRole role = atspi_accessible_get_role(accessible, requests.error());
        if (requests.failed())
            return std::nullopt;
        return roleName(role);
    }
    return std::nullopt;
}

// The list is complete or absent: one child that cannot be read discards those already collected,
// so a caller does not take a partial list for the whole. An element without children gives an
// empty list.
std::optional<QList<ElementRef>> AtspiAccessibility::elements(const ElementRef& element,
                                                              const QString& attribute)
{
    const AtspiElement* parent = unwrap(element);
    if (!parent || attribute != u"AXChildren")
        return std::nullopt;
    Requests requests(parent->timeoutMs);
    const gint count = atspi_accessible_get_child_count(parent->accessible, requests.error());
    if (requests.failed() || count < 0)
        return std::nullopt;
    QList<ElementRef> children;
    for (gint i = 0; i < count; ++i) {
        // libatspi gives no error for a child it could not get: a missing one fails the list.
        AtspiAccessible* child =
            atspi_accessible_get_child_at_index(parent->accessible, i, requests.error());
        if (requests.failed() || !child) {
            if (child)
                g_object_unref(child);
            return std::nullopt;
        }
        // The child takes over its parent's process and timeout, which later requests through it
        // use.
        children << std::make_shared<AtspiElement>(child, parent->pid, parent->timeoutMs);
    }
    return children;
}

void AtspiAccessibility::setBoolean(const ElementRef& element, const QString& attribute, bool value)
{
    const AtspiElement* target = unwrap(element);
    // Only taking focus is ever asked for; giving it away has no AT-SPI request.
    if (!target || attribute != u"AXFocused" || !value)
        return;
    Requests requests(target->timeoutMs);
    // Noted before the grab, and also for an element without a component interface, as the outcome
    // of the grab is not reported back.
    m_typing.focused(target->pid, element);
    GRef<AtspiComponent> component(atspi_accessible_get_component_iface(target->accessible));
    if (component)
        atspi_component_grab_focus(component.get(), requests.error());
}

void AtspiAccessibility::perform(const ElementRef& element, const QString& action)
{
    const AtspiElement* target = unwrap(element);
    if (!target || action != u"AXPress")
        return;
    Requests requests(target->timeoutMs);
    // The index is looked up for every press because the position of an action depends on the
    // element. Without a match nothing is done, rather than falling back to the first action.
    const std::optional<gint> index = pressIndex(requests, target->accessible);
    GRef<AtspiAction> actions(atspi_accessible_get_action_iface(target->accessible));
    if (index && actions)
        atspi_action_do_action(actions.get(), *index, requests.error());
}

bool AtspiAccessibility::pressable(const ElementRef& element)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return false;
    Requests requests(target->timeoutMs);
    // The same search perform() makes, without pressing: true means a pressing action was found at
    // this moment.
    return pressIndex(requests, target->accessible).has_value();
}

bool AtspiAccessibility::post(qint32 pid, const KeyEvent& event)
{
    return m_typing.post(pid, event);
}

void AtspiAccessibility::allowTyping(QObject* context, std::function<void(TypingConsent)> answer)
{
    // One dialog at a time: a second ask while one is open waits for the same answer.
    if (m_asking && m_asking->isRunning()) {
        // With the context as receiver, the answer runs on its thread, and the connection goes
        // away when the context is destroyed.
        QObject::connect(m_asking, &QThread::finished, context,
                         [this, answer = std::move(answer)] { answer(m_typing.consent()); });
        return;
    }
    // Any earlier thread is no longer running here, so its object can be replaced; on the first
    // ask the pointer is null and this does nothing.
    delete m_asking;
    QPointer<QObject> receiver(context);
    m_asking = QThread::create([this, receiver, answer = std::move(answer)] {
        // May block for up to 180000 ms, three minutes, while the user decides, hence the separate
        // thread.
        const TypingConsent consent = m_typing.allowKeys(consentTimeoutMs);
        if (receiver)
            QMetaObject::invokeMethod(receiver, [answer, consent] { answer(consent); });
    });
    m_asking->start();
}

KeyRefusal AtspiAccessibility::keyRefusal(qint32 pid)
{
    return m_typing.refusal(pid);
}

bool AtspiAccessibility::screenLocked()
{
    return AtspiSession::screenLocked();
}

void AtspiAccessibility::openWithoutActivating(const QUrl& link, double timeoutSeconds)
{
    // The fully encoded form keeps spaces and non-ASCII characters of the link as percent escapes,
    // such as %20 for a space.
    AtspiSession::openLink(link.toString(QUrl::FullyEncoded), timeoutSeconds);
}

// libatspi keeps one object per element of an application while it is referenced.
bool AtspiAccessibility::same(const ElementRef& a, const ElementRef& b)
{
    const AtspiElement* first = unwrap(a);
    const AtspiElement* second = unwrap(b);
    // Compares the accessible objects, not the references, so two separately made references to
    // one element match. A null on either side gives false, even when both are null.
    return first && second && first->accessible == second->accessible;
}

QList<WebDocument> AtspiAccessibility::webDocuments()
{
    return AtspiWebQueries::documents();
}

QList<ElementRef> AtspiAccessibility::matches(const ElementRef& root, const ElementQuery& query)
{
    return AtspiWebQueries::matches(root, query);
}

std::optional<QString> AtspiAccessibility::objectAttribute(const ElementRef& element,
                                                           const QString& name)
{
    return AtspiWebQueries::objectAttribute(element, name);
}

bool AtspiAccessibility::hasState(const ElementRef& element, const QString& state)
{
    return AtspiWebQueries::hasState(element, state);
}

bool AtspiAccessibility::keyboardHas(char32_t character)
{
    return m_typing.keyboardHas(character);
}

bool AtspiAccessibility::openInBrowser(qint32 pid, const QUrl& link, double timeoutSeconds)
{
    // Where no command can be worked out for the process, nothing is run and the link counts as
    // not handed over.
    const std::optional<QStringList> command = BrowserCommand::forProcess(pid, link);
    return command && AtspiSession::run(*command, timeoutSeconds);
}

QList<BrowserTab> AtspiAccessibility::browserTabs(const ElementRef& window)
{
    return AtspiWebQueries::tabs(window);
}
