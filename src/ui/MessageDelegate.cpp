/*
 * Paints a planned message as two lines, a bold title over a smaller subtitle, with a tile behind
 * a selected row and a warning mark where the model asks for attention. Painting and measuring use
 * the same fonts and spacing constants, so a change to the layout in one has to be made in the
 * other.
 */
#include "ui/MessageDelegate.h"

#include "ui/MessageListModel.h"
#include "ui/Symbols.h"
#include "ui/TextStyles.h"

#include <QPainter>

namespace {

constexpr int padding = 7;
constexpr int spacing = 2;
constexpr int inset = 6;
// Text starts 16 pixels from the row's edge: 6 outside the tile and 10 inside it.
constexpr int indent = inset + 10;

} // namespace

void MessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    // A selected row is a rounded tile inset from the sidebar's edges.
    const bool selected = option.state & QStyle::State_Selected;
    // A window without the focus uses the palette's inactive colours, for the tile and the text
    // alike.
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    if (selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option.palette.color(group, QPalette::Highlight));
        painter->drawRoundedRect(QRectF(option.rect.adjusted(inset, 1, -inset, -1)), 6, 6);
        painter->restore();
    }

    const QFont titleFont = TextStyles::bold(option.font);
    const QFont subFont = TextStyles::caption(option.font);
    const QRect area = option.rect.adjusted(indent, padding, -indent, -padding);
    const QColor ink =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);

    // The tile is already painted, so the opacity of a paused row fades its text and mark but not
    // its highlight. The restore at the end keeps it from reaching the next row.
    painter->save();
    if (index.data(MessageListModel::PausedRole).toBool())
        painter->setOpacity(pausedOpacity);
    painter->setPen(ink);
    painter->setFont(titleFont);
    const QFontMetrics titleMetrics(titleFont);
    QRect titleRect(area.left(), area.top(), area.width(), titleMetrics.height());
    if (index.data(MessageListModel::AttentionRole).toBool()) {
        // The mark sits at the end of the title line; the title gives way to it.
        const int side = std::min(titleMetrics.height(), 16);
        // QRect::right() is the last pixel inside, hence the + 1. With left 16, width 218 and side
        // 16, right() is 233, the mark starts at 218 and the title ends at 214.
        const QRect mark(titleRect.right() + 1 - side,
                         titleRect.top() + (titleRect.height() - side) / 2, side, side);
        Symbols::warningTriangle().paint(painter, mark);
        titleRect.setRight(mark.left() - spacing * 2);
    }
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                              Qt::ElideRight, titleRect.width()));
    painter->setFont(subFont);
    const QFontMetrics subMetrics(subFont);
    // Starts from the area's full width, so the mark shortens the title but not the subtitle.
    const QRect subRect(area.left(), titleRect.bottom() + 1 + spacing, area.width(),
                        subMetrics.height());
    painter->drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter,
                      subMetrics.elidedText(index.data(MessageListModel::SubtitleRole).toString(),
                                            Qt::ElideRight, area.width()));
    painter->restore();
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics titleMetrics(TextStyles::bold(option.font));
    const QFontMetrics subMetrics(TextStyles::caption(option.font));
    // With a title 17 pixels high and a subtitle of 14, the row is 7 + 17 + 2 + 14 + 7 = 47 high.
    return {200, padding + titleMetrics.height() + spacing + subMetrics.height() + padding};
}
