/*
 * Paints a rounded panel in palette colours and assembles the boxes of the form. section returns
 * the outer box, so hiding it hides header and card together.
 */
#include "ui/editor/EditorCard.h"

#include "ui/style/AccessibleGroup.h"
#include "ui/style/TextStyles.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

EditorCard::EditorCard(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("card"));
    AccessibleGroup::mark(this);
}

void EditorCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.setBrush(palette().color(QPalette::Base));
    constexpr qreal radius = 8;
    // The outline is centred on its path, so half a pixel comes off each side: in a width of 100
    // it runs from 0.5 to 99.5 and is not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QWidget* EditorCard::section(const QString& title, QLayout* content, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!title.isEmpty()) {
        auto* header = new QLabel(title, box);
        header->setObjectName(QStringLiteral("sectionHeader"));
        header->setFont(TextStyles::bold(TextStyles::callout(header->font())));
        header->setContentsMargins(8, 0, 0, 0);
        layout->addWidget(header);
    }
    auto* card = new EditorCard(box);
    card->setAccessibleName(title);
    content->setContentsMargins(12, 10, 12, 10);
    // The card takes ownership of the layout and becomes the parent of its widgets, so callers may
    // create them without one.
    card->setLayout(content);
    layout->addWidget(card);
    return box;
}
