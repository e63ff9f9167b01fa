/*
 * Draws and measures history rows whose height depends on how the note wraps. layout() works out
 * the four rectangles from the fonts, the model's texts and a width, and both paint() and
 * sizeHint() go through it. The two must measure with the same fonts, flags and width, or a note
 * would be cut off or leave a gap. paint() takes the width from the row's rectangle, sizeHint()
 * from the viewport when the option names a view.
 */
#include "ui/history/HistoryDelegate.h"

#include "ui/history/HistoryModel.h"
#include "ui/style/TextStyles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QPainter>

namespace {

constexpr int padding = 8;
constexpr int spacing = 2;
constexpr int gap = 8;

constexpr int noteFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

int viewWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace

HistoryDelegate::Layout HistoryDelegate::layout(const QStyleOptionViewItem& option,
                                                const QModelIndex& index, int width) const
{
    const QFontMetrics headingMetrics(TextStyles::bold(option.font));
    const QFontMetrics timeMetrics(TextStyles::caption(option.font));
    const QFontMetrics noteMetrics(TextStyles::callout(option.font));
    const int left = option.rect.left() + padding;
    const int top = option.rect.top() + padding;
    // Kept at 1 or more so a very narrow view never gives the note a negative width to wrap in.
    const int inner = std::max(1, width - 2 * padding);
    const int line = headingMetrics.height();
    const int side = std::min(line, 18);

    Layout result;
    result.symbol = QRect(left, top + (line - side) / 2, side, side);
    const int timeWidth =
        timeMetrics.horizontalAdvance(index.data(HistoryModel::TimeRole).toString());
    // The time takes its width first and the heading gets the rest. For a row at x 0, 300 wide,
    // with an 18 pixel symbol and a time of 60, the time starts at 8 + 284 - 60 = 232, the heading
    // at 26 + 8 = 34, and the heading is 232 - 8 - 34 = 190 wide.
    result.time = QRect(left + inner - timeWidth, top, timeWidth, line);
    const int headingLeft = result.symbol.right() + 1 + gap;
    result.heading =
        QRect(headingLeft, top, std::max(0, result.time.left() - gap - headingLeft), line);
    // The height of 100000 only gives the text room to wrap; the height it really needs comes back
    // in the bounds.
    const QRect noteBounds = noteMetrics.boundingRect(
        QRect(left, 0, inner, 100000), noteFlags, index.data(HistoryModel::NoteRole).toString());
    result.note = QRect(left, top + line + spacing, inner, noteBounds.height());
    return result;
}

void HistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption() fills in the item's text and icon, so they are cleared after it.
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const Layout parts = layout(option, index, option.rect.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, parts.symbol);
    painter->setPen(option.palette.color(QPalette::Text));
    const QFont headingFont = TextStyles::bold(option.font);
    painter->setFont(headingFont);
    painter->drawText(parts.heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(headingFont)
                          .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                      parts.heading.width()));
    painter->setFont(TextStyles::caption(option.font));
    painter->drawText(parts.time, Qt::AlignRight | Qt::AlignVCenter,
                      index.data(HistoryModel::TimeRole).toString());
    painter->setFont(TextStyles::callout(option.font));
    painter->drawText(parts.note, noteFlags, index.data(HistoryModel::NoteRole).toString());
    painter->restore();
}

QSize HistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem at = option;
    // With the row's top at 0, positions in the layout can be read as heights.
    at.rect.moveTopLeft(QPoint(0, 0));
    const int width = viewWidth(option);
    const Layout parts = layout(at, index, width);
    // QRect::bottom() is the last line of pixels inside, hence the + 1. A 20 pixel heading line
    // and a 32 pixel note put the note at 30 to 61, so the row is 61 + 1 + 8 = 70 high.
    return {width, parts.note.bottom() + 1 + padding};
}
