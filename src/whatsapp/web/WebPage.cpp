/*
 * Answers questions about one chat page from the browser's accessibility tree: which document to
 * use, what screen it shows, where its fields and buttons are, and what its rows say. locate picks
 * the document, screen classifies it, and the finders search below a region looked up by its HTML
 * id; title and readBack then turn elements into text. Apart from the document handed in, nothing
 * is kept between calls, so two calls can see different states of a live page. A missing region
 * becomes a null element, which find turns into an empty list, and so ends as a null or empty
 * result.
 */
#include "whatsapp/web/WebPage.h"

#include "model/TextMatch.h"
#include "whatsapp/web/WebAnchors.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const QString roleAttribute = QStringLiteral("AXRole");
// The name comes from AXDescription and the description from AXHelp, so the constants do not line
// up with the attribute words.
const QString nameAttribute = QStringLiteral("AXDescription");
const QString descriptionAttribute = QStringLiteral("AXHelp");
const QString valueAttribute = QStringLiteral("AXValue");
const QString childrenAttribute = QStringLiteral("AXChildren");
const QString showingState = QStringLiteral("showing");

// Bounds of the short walks inside one element (a row, a header): pages nest deeply, but the
// text of one row is never far down.
constexpr int deepestRead = 12;

// Children that are part of a line of text rather than blocks of their own.
const QStringList inlineRoles = {QStringLiteral("image"), QStringLiteral("static")};

bool samePage(const QUrl& page, const QUrl& wanted)
{
    // Path and query are left out, so a send link counts as the same page. QUrl gives port -1 when
    // none is written, so an address with an explicit port differs from one without.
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
        // The title counts only when no address is published: a document with an address on
        // another host is refused even if its title fits.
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
    // Hidden documents never compete with a showing one; they only choose the error. One showing
    // and two hidden gives the showing one, while two hidden alone give webInBackground.
    if (showing.size() > 1)
        return SendError::twoPages();
    if (showing.isEmpty())
        return hidden ? SendError::webInBackground() : SendError::webNotOpen();
    return showing.front();
}

// The accessibility object is held by reference and must outlive the page. The document is a
// snapshot, so its address does not follow later changes in the browser.
WebPage::WebPage(Accessibility& accessibility, WebDocument document)
    : m_accessibility(accessibility), m_document(std::move(document))
{}

WebPage::Screen WebPage::screen()
{
    // Dialogs are tested first because one decides the answer even when the chat regions are found
    // too.
    if (!find(m_document.element, WebAnchors::dialogRole, 1).isEmpty())
        return useHereButton() ? Screen::useHere : Screen::dialog;
    if (region(WebAnchors::sideRegion) || region(WebAnchors::paneRegion))
        return Screen::chats;
    if (!m_accessibility
             .matches(m_document.element,
                      ElementQuery{{}, {}, WebAnchors::tagAttribute, WebAnchors::qrCodeTag, 1})
             .isEmpty())
        return Screen::qrCode;
    return Screen::loading;
}

ElementRef WebPage::useHereButton()
{
    const QList<ElementRef> dialogs = find(m_document.element, WebAnchors::dialogRole, 1);
    if (dialogs.isEmpty())
        return nullptr;
    // Only the first dialog is searched, the same one whose presence screen tests for.
    for (const ElementRef& button : find(dialogs.front(), WebAnchors::buttonRole)) {
        if (WebAnchors::hinted(WebAnchors::useHereNames, name(button)))
            return button;
    }
    return nullptr;
}

bool WebPage::atSendLink(const QString& phone) const
{
    const QUrl url(m_document.url);
    QString digits = QUrlQuery(url).queryItemValue(WebAnchors::phoneItem);
    // Only the link's side is reduced to digits: "+1-555" becomes "1555", so phone must already be
    // bare digits to match.
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    return url.path() == QStringLiteral("/send") && !phone.isEmpty() && digits == phone;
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
    // Without a message box the fallback below would hand out some other button of the open chat
    // as the one that sends.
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
    const ElementRef main = region(WebAnchors::openChatRegion);
    const QList<ElementRef> headers = find(main, WebAnchors::headerRole, 1);
    // A header that exists settles the answer even if its title is empty; the first button is read
    // only when there is no header element.
    if (!headers.isEmpty())
        return title(headers.front()).trimmed();
    const QList<ElementRef> buttons = find(main, WebAnchors::buttonRole, 1);
    return buttons.isEmpty() ? QString() : title(buttons.front()).trimmed();
}

ElementRef WebPage::pressTarget(const ElementRef& row)
{
    if (ElementRef inside = pressableBelow(row, WebAnchors::pressDepth))
        return inside;
    return m_accessibility.pressable(row) ? row : nullptr;
}

ElementRef WebPage::pressableBelow(const ElementRef& element, int depth)
{
    // Depth counts the levels still to search: with 1 only the children are tested. A pressable
    // child is returned before anything inside it is looked at.
    if (depth == 0)
        return nullptr;
    for (const ElementRef& child : kids(element)) {
        if (m_accessibility.pressable(child))
            return child;
        if (ElementRef found = pressableBelow(child, depth - 1))
            return found;
    }
    return nullptr;
}

QList<ElementRef> WebPage::chatRows(const QString& name)
{
    ElementRef list = region(WebAnchors::paneRegion);
    if (!list)
        list = region(WebAnchors::sideRegion);
    QList<ElementRef> rows;
    // The first role that yields rows wins, before titles are compared. If none of those rows has
    // the name, the later roles are not tried. Rows with equal titles are all returned, so the
    // caller can tell an ambiguous name.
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

QList<WebPage::Outgoing> WebPage::outgoing()
{
    const ElementRef main = region(WebAnchors::openChatRegion);
    QList<ElementRef> rows;
    for (const QString& rowRole : WebAnchors::messageRowRoles) {
        rows = find(main, rowRole);
        if (!rows.isEmpty())
            break;
    }
    QList<Outgoing> sent;
    for (const ElementRef& row : std::as_const(rows)) {
        const Tick tick = tickBelow(row);
        // A row with neither tick nor outgoing class is skipped. One known only by its class is
        // listed as unknown, so it counts as sent by the user but not as confirmed.
        if (tick == Tick::none &&
            !marked(row, WebAnchors::outgoingClass, WebAnchors::outgoingClassDepth))
            continue;
        sent << Outgoing{readBack(row), tick == Tick::none ? Tick::unknown : tick};
    }
    return sent;
}

bool WebPage::shows(const QString& row, const QString& text)
{
    // Both sides are composed before comparing, so that an "e" with a separate accent equals "é"
    // and the cut at wanted.size() falls in the right place.
    const QString shown = TextMatch::normalised(row).normalized(QString::NormalizationForm_C);
    const QString wanted = TextMatch::normalised(text).normalized(QString::NormalizationForm_C);
    if (!shown.startsWith(wanted))
        return false;
    const QString rest = shown.mid(wanted.size());
    return rest.trimmed().isEmpty() || WebAnchors::rowMeta.match(rest).hasMatch();
}

WebPage::Tick WebPage::ownTick(const ElementRef& element)
{
    Tick tick = Tick::none;
    // A confirming name is held until the description has been read too, since a pending word
    // there must still win.
    for (const QString& label : {name(element), description(element)}) {
        if (WebAnchors::hinted(WebAnchors::pendingNames, label))
            return Tick::pending;
        if (WebAnchors::hinted(WebAnchors::confirmedNames, label))
            tick = Tick::confirmed;
    }
    return tick;
}

// Pending anywhere in the row wins: a message is confirmed only when nothing says it waits. Runs
// of text are named by their text (a message saying "Read"), and are never a tick.
WebPage::Tick WebPage::tickBelow(const ElementRef& element, int depth)
{
    if (role(element) == WebAnchors::staticRole)
        return Tick::none;
    Tick tick = ownTick(element);
    // At the depth limit the element's own tick still counts; only its children are left out.
    if (tick == Tick::pending || depth >= deepestRead)
        return tick;
    for (const ElementRef& child : kids(element)) {
        const Tick below = tickBelow(child, depth + 1);
        if (below == Tick::pending)
            return below;
        if (below != Tick::none)
            tick = below;
    }
    return tick;
}

// The element itself or the first one below it, within `depth` levels, whose class list holds
// `className`.
ElementRef WebPage::marked(const ElementRef& element, const QString& className, int depth)
{
    const QStringList classes = m_accessibility.objectAttribute(element, WebAnchors::classAttribute)
                                    .value_or(QString())
                                    .split(u' ', Qt::SkipEmptyParts);
    // Whole class names are compared, so a longer class that merely contains className does not
    // match. The element itself is tested even at depth 0.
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
    // Each placeholder character stands for one embedded child: "Hi ", a placeholder and "!" with
    // a cake image as the child reads back as "Hi 🎂!". Artefacts are removed first so they cannot
    // disturb the result.
    const qsizetype embedded = text.count(WebAnchors::embeddedObject);
    if (embedded == 0)
        return text;
    if (depth >= deepestRead)
        return text.remove(WebAnchors::embeddedObject);
    QList<ElementRef> children = kids(element);
    // Chromium lists the runs of plain text as children too, though they are no embedded
    // objects; Firefox lists only the embedded ones.
    if (children.size() != embedded) {
        // For "Hi " plus one placeholder with a text run and an image as children, 2 differs from
        // 1; dropping the run leaves the image to pair. A run holding a placeholder itself is
        // kept.
        children.removeIf([&](const ElementRef& child) {
            return role(child) == WebAnchors::staticRole &&
                   !value(child).contains(WebAnchors::embeddedObject);
        });
    }
    // If the counts still differ, placeholders cannot be paired with children, so only the plain
    // text is kept. This check also keeps the index in the loop below within range.
    if (children.size() != embedded)
        return text.remove(WebAnchors::embeddedObject);
    QString result;
    qsizetype child = 0;
    for (const QChar c : std::as_const(text))
        result += c == WebAnchors::embeddedObject ? embeddedText(children[child++], depth + 1)
                                                  : QString(c);
    return result;
}

// An embedded child's part of its parent's text: an image's is its name (an emoji's alt); a
// message's tick has none, whatever its icon calls itself.
QString WebPage::embeddedText(const ElementRef& child, int depth)
{
    if (ownTick(child) != Tick::none)
        return {};
    const QString text = readBack(child, depth);
    if (!text.isEmpty() || role(child) != WebAnchors::imageRole)
        return text;
    // Chromium may add a hint after the alt: "🎂. To get missing image descriptions, …".
    return name(child).section(QStringLiteral(". "), 0, 0);
}

QString WebPage::title(const ElementRef& element, int depth)
{
    QString text = value(element);
    for (const QChar artefact : WebAnchors::artefacts)
        text.remove(artefact);
    // The first element with text of its own; its embedded children (a name's emoji) read in.
    // One that opens with a block (a header's name before its subtitle) is looked into first.
    const QList<ElementRef> children = depth < deepestRead ? kids(element) : QList<ElementRef>();
    const QString trimmed = text.trimmed();
    // A placeholder followed by "Anna" whose first child is an image is one line, read back whole
    // with its emoji. If the first child is another kind of element, that child's title is tried
    // first. At the depth limit children is empty, so this is false.
    const bool opensWithBlock = trimmed.startsWith(WebAnchors::embeddedObject) &&
                                !children.isEmpty() && !inlineRoles.contains(role(children[0]));
    if (!opensWithBlock && !QString(text).remove(WebAnchors::embeddedObject).trimmed().isEmpty())
        return readBack(element, depth);
    for (const ElementRef& child : children) {
        if (const QString found = title(child, depth + 1); !found.isEmpty())
            return found;
    }
    // When no child of a block has a title, the whole element is read back, which can still yield
    // image names.
    return opensWithBlock ? readBack(element, depth) : QString();
}

QList<ElementRef> WebPage::find(const ElementRef& root, const QString& role, int limit)
{
    if (!root)
        return {};
    return m_accessibility.matches(root, ElementQuery{role, {showingState}, {}, {}, limit});
}

QList<ElementRef> WebPage::kids(const ElementRef& element)
{
    // A failed read and an element without children look the same here; the text readers below
    // likewise turn a failure into an empty string.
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

QString WebPage::description(const ElementRef& element)
{
    return m_accessibility.text(element, descriptionAttribute).value_or(QString());
}

QString WebPage::value(const ElementRef& element)
{
    return m_accessibility.text(element, valueAttribute).value_or(QString());
}
