#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The few text styles the window uses, derived from the widget's own font so that they follow
// the desktop's font size.
namespace TextStyles {

QFont title2(const QFont& body);  // large and bold: headings of the empty state and history
QFont callout(const QFont& body); // a little smaller: notes and explanations
QFont caption(const QFont& body); // smaller still: subtitles, hints, times
QFont bold(const QFont& body);

void apply(QWidget* widget, QFont (*style)(const QFont&));

// A style sheet that fills buttons of that class with the accent colour: the one prominent
// action of a view.
QString prominent(const QString& buttonClass);

} // namespace TextStyles
