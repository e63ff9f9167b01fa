/*
 * Paints and sizes the sidebar's rows, choosing between a header and a message by the model's
 * HeaderRole. Painting and measuring share the distances below and the same TextStyles fonts, so
 * the height that sizeHint reports is the one paint lays its lines out in; a change to one side
 * needs the same change on the other. Heights are measured once per font and kept in the delegate,
 * while painting keeps nothing between rows. A message's title and subtitle pass through oneLine
 * before they are elided, so no line break reaches the painter from them.
 */
#include "ui/list/MessageDelegate.h"

#include "ui/list/MessageListModel.h"
#include "ui/style/Symbols.h"
#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"

#include <algorithm>
#include <QPainter>

namespace {

// The ink as it looks drawn at the paused opacity over `ground`.
QColor faded(const QColor& ink, const QColor& ground)
{
    // A plain mix per channel: black ink over a white ground at 0.5 gives 0.5 in each, a mid grey.
    // The result is opaque, so its contrast with the ground can be measured.
    const double a = MessageDelegate::pausedOpacity;
    return QColor::fromRgbF(float(ink.redF() * a + ground.redF() * (1 - a)),
                            float(ink.greenF() * a + ground.greenF() * (1 - a)),
                            float(ink.blueF() * a + ground.blueF() * (1 - a)));
}

constexpr int padding = 7;
constexpr int spacing = 2;
constexpr int inset = 6;
// Text starts 16 in from the row's edge, which is 10 inside the edge of the selection tile.
constexpr int indent = inset + 10;
constexpr int headerTop = 10;
constexpr int headerBottom = 3;

} // namespace

QString MessageDelegate::oneLine(const QString& text)
{
    const auto breaks = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    // A text without breaks is returned as it is, with no new string built.
    if (std::none_of(text.cbegin(), text.cend(), breaks))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaks(text[i])) {
            line.append(text[i]);
            continue;
        }
        line.append(u' ');
        // CR LF counts as one break: skipping the LF turns "a\r\nb" into "a b" with a single
        // space, while two LFs in a row still give two spaces.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return line;
}

void MessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    if (index.data(MessageListModel::HeaderRole).toBool())
        paintHeader(painter, option, index);
    else
        paintMessage(painter, option, index);
}

void MessageDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const QFont font = TextStyles::bold(TextStyles::caption(option.font));
    const QFontMetrics metrics(font);
    const QRect area = option.rect.adjusted(indent, headerTop, -indent, -headerBottom);
    painter->save();
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::WindowText));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignBottom,
                      metrics.elidedText(index.data().toString(), Qt::ElideRight, area.width()));
    painter->restore();
}

void MessageDelegate::paintMessage(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // A selected row is a rounded tile inset from the sidebar's edges.
    const bool selected = option.state & QStyle::State_Selected;
    // Tile, ink and ground all come from this one group, so the contrast worked out for a paused
    // row is that of the colours really drawn.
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
    const QColor full =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // What lies behind the text: the tile's colour on a selected row, otherwise the list's own.
    const QColor ground =
        option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const bool paused = index.data(MessageListModel::PausedRole).toBool();
    // A paused row is faded, yet its text still reads at 4.5:1 (half opacity gave 3.3:1).
    const QColor ink = paused ? TextColours::readable(faded(full, ground), ground, full) : full;

    painter->save();
    painter->setPen(ink);
    painter->setFont(titleFont);
    const QFontMetrics titleMetrics(titleFont);
    QRect titleRect(area.left(), area.top(), area.width(), titleMetrics.height());
    if (index.data(MessageListModel::AttentionRole).toBool()) {
        // The mark sits at the end of the title line; the title gives way to it.
        const int side = std::min(titleMetrics.height(), 16);
        // QRect::right() is left + width - 1, hence the + 1. With a title line from 16 to 183 and
        // a side of 16, the mark covers 168 to 183 and the title then ends at 164.
        const QRect mark(titleRect.right() + 1 - side,
                         titleRect.top() + (titleRect.height() - side) / 2, side, side);
        Symbols::warningTriangle().paint(painter, mark);
        titleRect.setRight(mark.left() - spacing * 2);
    }
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(oneLine(index.data(Qt::DisplayRole).toString()),
                                              Qt::ElideRight, titleRect.width()));
    painter->setFont(subFont);
    const QFontMetrics subMetrics(subFont);
    // The subtitle keeps the full width, since the mark takes room from the title line only.
    // bottom() is the last pixel row inside the title, so the + 1 leaves exactly `spacing` between
    // the two, as heights() counts it.
    const QRect subRect(area.left(), titleRect.bottom() + 1 + spacing, area.width(),
                        subMetrics.height());
    painter->drawText(
        subRect, Qt::AlignLeft | Qt::AlignVCenter,
        subMetrics.elidedText(oneLine(index.data(MessageListModel::SubtitleRole).toString()),
                              Qt::ElideRight, area.width()));
    painter->restore();
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Heights& known = heights(option.font);
    if (index.data(MessageListModel::HeaderRole).toBool())
        return {200, known.header};
    return {200, known.message};
}

const MessageDelegate::Heights& MessageDelegate::heights(const QFont& font) const
{
    // A message height of 0 means nothing has been measured yet. There is one entry: a call with
    // another font overwrites it, and a reference returned earlier then reads the new values.
    if (m_heights.message > 0 && m_heights.font == font)
        return m_heights;
    const QFontMetrics titleMetrics(TextStyles::bold(font));
    const QFontMetrics subMetrics(TextStyles::caption(font));
    const QFontMetrics headerMetrics(TextStyles::bold(TextStyles::caption(font)));
    m_heights.font = font;
    // Title 18 and subtitle 14 high give 7 + 18 + 2 + 14 + 7 = 48.
    m_heights.message = padding + titleMetrics.height() + spacing + subMetrics.height() + padding;
    m_heights.header = headerTop + headerMetrics.height() + headerBottom;
    return m_heights;
}
