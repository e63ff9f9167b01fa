#include "whatsapp/web/WebPage.h"

#include "model/TextMatch.h"
#include "whatsapp/web/WebAnchors.h"

#include <QUrl>

namespace {

const QString roleAttribute = QStringLiteral("AXRole");
const QString nameAttribute = QStringLiteral("AXDescription");
const QString valueAttribute = QStringLiteral("AXValue");
const QString childrenAttribute = QStringLiteral("AXChildren");
const QString showingState = QStringLiteral("showing");

// Bounds of the short walks inside one element (a row, a header): pages nest deeply, but the
// text of one row is never far down.
constexpr int deepestRead = 12;

bool samePage(const QUrl& page, const QUrl& wanted)
{
    return page.scheme() == wanted.scheme() && page.host() == wanted.host() &&
           page.port() == wanted.port();
}

} // namespace

std::variant<WebDocument, SendError> WebPage::locate(Accessibility& accessibility,
                                                     const QString& address)
{
    const QUrl wanted(address);
    QList<WebDocument> showing;
    bool hidden = false;
    for (const WebDocument& document : accessibility.webDocuments()) {
        const bool ours = document.url.isEmpty()
                              ? WebAnchors::documentTitle.match(document.name).hasMatch()
                              : samePage(QUrl(document.url), wanted);
        if (!ours)
            continue;
        if (document.showing)
            showing << document;
        else
            hidden = true;
    }
    if (showing.size() > 1)
        return SendError::twoPages();
    if (showing.isEmpty())
        return hidden ? SendError::webInBackground() : SendError::webNotOpen();
    return showing.front();
}

WebPage::WebPage(Accessibility& accessibility, WebDocument document)
    : m_accessibility(accessibility), m_document(std::move(document))
{}

WebPage::Screen WebPage::screen()
{
    for (const ElementRef& dialog : find(m_document.element, WebAnchors::dialogRole)) {
        for (const ElementRef& button : find(dialog, WebAnchors::buttonRole)) {
            if (WebAnchors::hinted(WebAnchors::useHereNames, name(button)))
                return Screen::useHere;
        }
        return Screen::dialog;
    }
    if (region(WebAnchors::sideRegion) || region(WebAnchors::paneRegion))
        return Screen::chats;
    if (!m_accessibility
             .matches(m_document.element,
                      ElementQuery{{}, {}, WebAnchors::tagAttribute, WebAnchors::qrCodeTag, 1})
             .isEmpty())
        return Screen::qrCode;
    return Screen::loading;
}

ElementRef WebPage::region(const QString& id)
{
    const QList<ElementRef> found = m_accessibility.matches(
        m_document.element, ElementQuery{{}, {}, WebAnchors::idAttribute, id, 1});
    return found.isEmpty() ? nullptr : found.front();
}

ElementRef WebPage::composer()
{
    const QList<ElementRef> entries =
        find(region(WebAnchors::openChatRegion), WebAnchors::entryRole);
    return entries.isEmpty() ? nullptr : entries.back();
}

ElementRef WebPage::searchField()
{
    const QList<ElementRef> entries = find(region(WebAnchors::sideRegion), WebAnchors::entryRole);
    return entries.isEmpty() ? nullptr : entries.front();
}

ElementRef WebPage::sendButton()
{
    if (!composer())
        return nullptr;
    const QList<ElementRef> buttons =
        find(region(WebAnchors::openChatRegion), WebAnchors::buttonRole);
    for (const ElementRef& button : buttons) {
        if (WebAnchors::hinted(WebAnchors::sendNames, name(button)))
            return button;
    }
    // The footer comes last in the open chat; its last button sends. The header's button (the
    // first) never does.
    return buttons.size() > 1 ? buttons.back() : nullptr;
}

QString WebPage::header()
{
    const QList<ElementRef> buttons =
        find(region(WebAnchors::openChatRegion), WebAnchors::buttonRole, 1);
    return buttons.isEmpty() ? QString() : title(buttons.front()).trimmed();
}

QList<ElementRef> WebPage::chatRows(const QString& name)
{
    ElementRef list = region(WebAnchors::paneRegion);
    if (!list)
        list = region(WebAnchors::sideRegion);
    QList<ElementRef> rows;
    for (const QString& rowRole : WebAnchors::chatRowRoles) {
        rows = find(list, rowRole);
        if (!rows.isEmpty())
            break;
    }
    QList<ElementRef> named;
    for (const ElementRef& row : rows) {
        if (TextMatch::equivalent(title(row).trimmed(), name))
            named << row;
    }
    return named;
}

std::optional<WebPage::Outgoing> WebPage::newestOutgoing()
{
    const ElementRef main = region(WebAnchors::openChatRegion);
    QList<ElementRef> rows;
    for (const QString& rowRole : WebAnchors::messageRowRoles) {
        rows = find(main, rowRole);
        if (!rows.isEmpty())
            break;
    }
    const qsizetype oldest = std::max<qsizetype>(0, rows.size() - WebAnchors::newestMessages);
    for (qsizetype i = rows.size() - 1; i >= oldest; --i) {
        const ElementRef message = marked(rows[i], WebAnchors::outgoingClass, 2);
        if (!message)
            continue;
        Outgoing outgoing;
        for (const ElementRef& icon : find(message, WebAnchors::imageRole)) {
            if (const QString label = name(icon).trimmed(); !label.isEmpty())
                outgoing.status = label;
        }
        outgoing.text = title(message);
        return outgoing;
    }
    return std::nullopt;
}

// The element itself or the first one below it, within `depth` levels, whose class list holds
// `className`.
ElementRef WebPage::marked(const ElementRef& element, const QString& className, int depth)
{
    const QStringList classes = m_accessibility.objectAttribute(element, WebAnchors::classAttribute)
                                    .value_or(QString())
                                    .split(u' ', Qt::SkipEmptyParts);
    if (classes.contains(className))
        return element;
    if (depth == 0)
        return nullptr;
    for (const ElementRef& child : kids(element)) {
        if (ElementRef found = marked(child, className, depth - 1))
            return found;
    }
    return nullptr;
}

QString WebPage::readBack(const ElementRef& element, int depth)
{
    QString text = value(element);
    for (const QChar artefact : WebAnchors::artefacts)
        text.remove(artefact);
    const qsizetype embedded = text.count(WebAnchors::embeddedObject);
    if (embedded == 0)
        return text;
    if (depth >= deepestRead)
        return text.remove(WebAnchors::embeddedObject);
    QList<ElementRef> children = kids(element);
    // Chromium lists the runs of plain text as children too, though they are no embedded
    // objects; Firefox lists only the embedded ones.
    if (children.size() != embedded) {
        children.removeIf([&](const ElementRef& child) {
            return role(child) == WebAnchors::staticRole &&
                   !value(child).contains(WebAnchors::embeddedObject);
        });
    }
    if (children.size() != embedded)
        return text.remove(WebAnchors::embeddedObject);
    QString result;
    qsizetype child = 0;
    for (const QChar c : std::as_const(text))
        result +=
            c == WebAnchors::embeddedObject ? readBack(children[child++], depth + 1) : QString(c);
    return result;
}

QString WebPage::title(const ElementRef& element, int depth)
{
    QString text = value(element);
    for (const QChar artefact : WebAnchors::artefacts)
        text.remove(artefact);
    if (!text.isEmpty() && !text.contains(WebAnchors::embeddedObject))
        return text;
    if (depth >= deepestRead)
        return {};
    for (const ElementRef& child : kids(element)) {
        if (const QString found = title(child, depth + 1); !found.isEmpty())
            return found;
    }
    return {};
}

QList<ElementRef> WebPage::find(const ElementRef& root, const QString& role, int limit)
{
    if (!root)
        return {};
    return m_accessibility.matches(root, ElementQuery{role, {showingState}, {}, {}, limit});
}

QList<ElementRef> WebPage::kids(const ElementRef& element)
{
    return m_accessibility.elements(element, childrenAttribute).value_or(QList<ElementRef>());
}

QString WebPage::role(const ElementRef& element)
{
    return m_accessibility.text(element, roleAttribute).value_or(QString());
}

QString WebPage::name(const ElementRef& element)
{
    return m_accessibility.text(element, nameAttribute).value_or(QString());
}

QString WebPage::value(const ElementRef& element)
{
    return m_accessibility.text(element, valueAttribute).value_or(QString());
}
