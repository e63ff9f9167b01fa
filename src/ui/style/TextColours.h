#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Text colours that are not the palette's own, each worked out from the palette so that it
// reaches the contrast people need to read it (4.5:1, relative luminance as WCAG defines it)
// in light and dark palettes alike.
namespace TextColours {

constexpr double minimumContrast = 4.5;

double luminance(const QColor& colour);
double contrast(const QColor& a, const QColor& b);

// `preferred` when it reads well on `background`, else the first mix of it towards `strong`
// (a colour of high contrast, such as the palette's text) that does.
QColor readable(const QColor& preferred, const QColor& background, const QColor& strong);

// Styles draw a button's face as a gradient around the palette's button colour: the shade of it
// nearest to `text` in lightness, against which a button's text must still read.
QColor buttonFace(const QColor& button, const QColor& text);

// A red for actions that destroy, readable on `background`.
QColor destructive(const QColor& background);

// Draws the widget's text in the palette's placeholder colour, or one closer to the text colour
// where that is too faint on `background`. Call it again when the palette changes.
void applySecondary(QWidget* widget, QPalette::ColorRole background);

} // namespace TextColours
