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

    // The "use here" dialog's button that takes the page over; null when it does not show.
    ElementRef useHereButton();
    // Whether the page is at the send link for this number (not yet rewritten).
    bool atSendLink(const QString& phone) const;

    ElementRef region(const QString& id);
    // The open chat's message box; null when no chat is open.
    ElementRef composer();
    // The chat list's search field.
    ElementRef searchField();
    // The button that sends the composer's text: among the open chat's buttons after its
    // composer, the one named Send (in a known language), else the last one.
    ElementRef sendButton();
    // The open chat's name as its header shows it: the header's first text, past an avatar
    // without any; empty when no chat is open.
    QString header();
    // What to press to open a chat of the list: the first element inside its row that offers a
    // press (a grid's cell, where the page listens at its root), else the row itself.
    ElementRef pressTarget(const ElementRef& row);
    // The chats in the list whose title is `name` (under Unicode canonical equivalence).
    QList<ElementRef> chatRows(const QString& name);

    // A message's status as its tick names it: only a known word confirms.
    enum class Tick { none, pending, confirmed, unknown };
    struct Outgoing {
        // The row as read back: the text, then the time.
        QString row;
        Tick tick = Tick::none;
        bool operator==(const Outgoing&) const = default;
    };
    // The messages the user sent that the open chat shows, oldest first: the rows with a tick,
    // or marked with the outgoing class where the engine shows it.
    QList<Outgoing> outgoing();
    // Whether a row read back shows this text: the text, then nothing but the time.
    static bool shows(const QString& row, const QString& text);

    // An element's text with every embedded child's text in its place and the browsers'
    // artefacts removed: what the user sees in it.
    QString readBack(const ElementRef& element, int depth = 0);
    // The first text inside an element in tree order (a chat row's title, a header's name).
    QString title(const ElementRef& element, int depth = 0);

private:
    QList<ElementRef> find(const ElementRef& root, const QString& role, int limit = 0);
    QList<ElementRef> kids(const ElementRef& element);
    ElementRef marked(const ElementRef& element, const QString& className, int depth);
    // The status an element itself names (its name, or the description Chromium moves a
    // plain span's label into); the one its subtree names.
    Tick ownTick(const ElementRef& element);
    Tick tickBelow(const ElementRef& element, int depth = 0);
    QString embeddedText(const ElementRef& child, int depth);
    QString role(const ElementRef& element);
    QString name(const ElementRef& element);
    QString description(const ElementRef& element);
    ElementRef pressableBelow(const ElementRef& element, int depth);
    QString value(const ElementRef& element);

    Accessibility& m_accessibility;
    WebDocument m_document;
};
