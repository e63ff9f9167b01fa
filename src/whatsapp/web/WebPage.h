#pragma once

#include "platform/Accessibility.h"
#include "whatsapp/SendError.h"

#include <optional>
#include <QString>
#include <variant>

// Reads one WhatsApp Web page through the element interface, by the anchors of WebAnchors: the
// regions by their HTML id, elements inside them by role through the application's own search
// (never a walk of the whole page), and text read back as the page shows it. Reads only; the
// send procedure acts.
class WebPage {
public:
    // The one showing WhatsApp Web page among the browsers' documents: the one whose address is
    // on the host of `address` (else, where no address is published, one titled "WhatsApp");
    // or why there is none to use.
    static std::variant<WebDocument, SendError> locate(Accessibility& accessibility,
                                                       const QString& address);

    WebPage(Accessibility& accessibility, WebDocument document);

    const WebDocument& document() const { return m_document; }

    // What stands in the way of sending: the QR code screen, the "use here" dialog, another
    // dialog (after a send link: the number was refused). Absent when the chat list is there.
    enum class Screen { chats, qrCode, useHere, dialog, loading };
    Screen screen();

    ElementRef region(const QString& id);
    // The open chat's message box; null when no chat is open.
    ElementRef composer();
    // The chat list's search field.
    ElementRef searchField();
    // The button that sends the composer's text: among the open chat's buttons after its
    // composer, the one named Send (in a known language), else the last one.
    ElementRef sendButton();
    // The open chat's name as its header shows it; empty when no chat is open.
    QString header();
    // The chats in the list whose title is `name` (under Unicode canonical equivalence).
    QList<ElementRef> chatRows(const QString& name);

    struct Outgoing {
        QString text;
        // The status icon's name; empty when the row has none.
        QString status;
        bool operator==(const Outgoing&) const = default;
    };
    // The newest message the user sent in the open chat, among the last few messages.
    std::optional<Outgoing> newestOutgoing();

    // An element's text with every embedded child's text in its place and the browsers'
    // artefacts removed: what the user sees in it.
    QString readBack(const ElementRef& element, int depth = 0);
    // The first text inside an element in tree order (a chat row's title, a header's name).
    QString title(const ElementRef& element, int depth = 0);

private:
    QList<ElementRef> find(const ElementRef& root, const QString& role, int limit = 0);
    QList<ElementRef> kids(const ElementRef& element);
    ElementRef marked(const ElementRef& element, const QString& className, int depth);
    QString role(const ElementRef& element);
    QString name(const ElementRef& element);
    QString value(const ElementRef& element);

    Accessibility& m_accessibility;
    WebDocument m_document;
};
