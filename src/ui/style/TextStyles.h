#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The few text styles the window uses, derived from the widget's own font so that they follow
// the desktop's font size.
namespace TextStyles {

QFont title2(const QFont& body);  // large and bold: headings of the empty state and history
QFont callout(const QFont& body); // a little smaller: notes and explanations
QFont caption(const QFont& body); // smaller still: subtitles, hints, times
QFont bold(const QFont& body);

void apply(QWidget* widget, QFont (*style)(const QFont&));

// A small wrapping label in a secondary colour for hints under a field or a row of buttons.
QLabel* hint(const QString& text, const QString& name, QWidget* parent);

// Makes a push button read as a link: flat, in the link colour, with a pointing hand.
void linkButton(QPushButton* button);

// A style sheet that fills buttons of that class with the accent colour: the one prominent
// action of a view. A disabled one reads at full contrast on the palette's button colour.
QString prominent(const QString& buttonClass, const QPalette& palette);
QString prominent(const QString& buttonClass);

} // namespace TextStyles
