#include "ui/style/PlaceholderColour.h"

#include "ui/style/TextColours.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void PlaceholderColour::keep(QWidget* area)
{
    apply(area);
    area->installEventFilter(new PlaceholderColour(area));
}

bool PlaceholderColour::eventFilter(QObject* watched, QEvent* event)
{
    // Setting the colour sends another change, which finds it set already.
    if (event->type() == QEvent::PaletteChange && watched->isWidgetType())
        apply(static_cast<QWidget*>(watched));
    return false;
}

void PlaceholderColour::apply(QWidget* area)
{
    // Worked out from what the area inherits, never from its own colour, so that it stays put.
    const QWidget* parent = area->parentWidget();
    const QPalette from = parent ? parent->palette() : QApplication::palette(area);
    QPalette palette = area->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::PlaceholderText,
                         TextColours::readable(from.color(group, QPalette::PlaceholderText),
                                               from.color(group, QPalette::Base),
                                               from.color(group, QPalette::Text)));
    }
    area->setPalette(palette);
}
