#pragma once

#include "platform/Accessibility.h"

#include <optional>
#include <QList>
#include <QString>

// Questions about web pages over AT-SPI: the documents (role "document web") of every
// application, with their address from the document attribute "URI" (Chromium) or "DocURL"
// (Firefox), and the frame (window) each is in; searches inside a page through the Collection
// interface, which the browser answers in one request (an attribute rule works only with MATCH_ANY,
// so that is used); the HTML id and class as object attributes; states by name.
namespace AtspiWebQueries {

QList<WebDocument> documents();
QList<ElementRef> matches(const ElementRef& root, const ElementQuery& query);
std::optional<QString> objectAttribute(const ElementRef& element, const QString& name);
bool hasState(const ElementRef& element, const QString& state);
// The page tabs of a browser window's tab strips, found by walking its frame but never into a
// page (Chromium's strip and Firefox's both publish "page tab" elements in a "page tab list").
QList<BrowserTab> tabs(const ElementRef& window);

} // namespace AtspiWebQueries
