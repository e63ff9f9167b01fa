/*
 * Draws a rounded, outlined panel in the palette's colours instead of the frame's own painting.
 */
#include "ui/EditorCard.h"

#include <QPainter>

EditorCard::EditorCard(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("card"));
}

void EditorCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.setBrush(palette().color(QPalette::Base));
    constexpr qreal radius = 8;
    // The half-pixel inset puts the thin outline on pixel centres, unclipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
