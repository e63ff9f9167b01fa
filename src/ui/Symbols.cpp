/*
 * Builds icons from drawing functions instead of image files. Each symbol wraps a lambda in a
 * `DrawnIcon`, an icon engine that Qt calls with a rectangle and a mode whenever it needs the
 * picture; the engine looks up the ink colour at that moment and runs the lambda. The lambdas
 * first cut a centred square out of the rectangle and place their points by fractions of it, so
 * one drawing serves every size.
 */
#include "ui/Symbols.h"

#include <functional>
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace Symbols {
namespace {

using Drawing = std::function<void(QPainter&, const QRectF&, const QColor& ink)>;

const QColor green(0x34, 0xC7, 0x59);
const QColor orange(0xFF, 0x95, 0x00);

// Draws at whatever size is asked, in the text colour of the current palette.
class DrawnIcon final : public QIconEngine {
public:
    explicit DrawnIcon(Drawing drawing) : m_drawing(std::move(drawing)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The palette is read at each paint rather than kept, so new theme colours show at the
        // next repaint. Every mode but Disabled shares the active text colour.
        const QPalette palette = QApplication::palette();
        const QColor ink = mode == QIcon::Disabled
                               ? palette.color(QPalette::Disabled, QPalette::WindowText)
                               : palette.color(QPalette::Active, QPalette::WindowText);
        // Keeps the drawing's pen, brush and antialiasing from leaking into whatever the caller
        // paints next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        m_drawing(*painter, QRectF(rect), ink);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap holds undefined pixels, which would otherwise show around the shape.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // QIcon asks for a clone when a shared icon has to detach; the new engine carries its own copy
    // of the drawing and belongs to the caller.
    QIconEngine* clone() const override { return new DrawnIcon(m_drawing); }

private:
    Drawing m_drawing;
};

QIcon drawn(Drawing drawing)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DrawnIcon(std::move(drawing)));
}

// A square of side `side` centred in `rect`, with a margin of `margin` of the side.
QRectF square(const QRectF& rect, double margin)
{
    const double side = std::min(rect.width(), rect.height());
    // For a rectangle of 40 by 20 at the origin and a margin of 0.2, the side is 20 and the box
    // starts at (10, 0); taking 4 off every edge leaves 12 by 12 at (14, 4).
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    return box.adjusted(side * margin, side * margin, -side * margin, -side * margin);
}

QPen stroke(const QColor& colour, const QRectF& box, double weight)
{
    // The weight is a share of the box width, with a floor of one unit so that lines stay visible
    // in small icons: at 0.12, a box 12 wide gives 1.44, while a box 8 wide would give 0.96 and is
    // raised to 1.
    QPen pen(colour, std::max(1.0, box.width() * weight));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

QIcon themed(const QString& name, const QIcon& fallback)
{
    // The theme is asked first because an unknown name would give an empty icon.
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : fallback;
}

QIcon plus()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor& ink) {
        const QRectF box = square(rect, 0.2);
        p.setPen(stroke(ink, box, 0.12));
        p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    });
}

QIcon importList()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor& ink) {
        const QRectF box = square(rect, 0.14);
        p.setPen(stroke(ink, box, 0.09));
        // A tray open at the top, and an arrow coming down into it.
        const double trayTop = box.top() + box.height() * 0.45;
        // The path stays open: a lip a quarter of the width long on either side leaves the middle
        // half of the top free for the arrow.
        QPainterPath tray;
        tray.moveTo(box.left() + box.width() * 0.25, trayTop);
        tray.lineTo(box.left(), trayTop);
        tray.lineTo(box.left(), box.bottom());
        tray.lineTo(box.right(), box.bottom());
        tray.lineTo(box.right(), trayTop);
        tray.lineTo(box.right() - box.width() * 0.25, trayTop);
        p.drawPath(tray);
        const double x = box.center().x();
        // The arrowhead starts at 0.72 - 0.18 = 0.54 of the height, below the rim at 0.45, so the
        // whole head lies inside the tray.
        const double tip = box.top() + box.height() * 0.72;
        p.drawLine(QPointF(x, box.top()), QPointF(x, tip));
        p.drawLine(QPointF(x - box.width() * 0.18, tip - box.height() * 0.18), QPointF(x, tip));
        p.drawLine(QPointF(x + box.width() * 0.18, tip - box.height() * 0.18), QPointF(x, tip));
    });
}

QIcon clock()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor& ink) {
        const QRectF box = square(rect, 0.12);
        p.setPen(stroke(ink, box, 0.09));
        p.drawEllipse(box);
        const QPointF c = box.center();
        // The centre is at 0.5, so the upright hand is 0.28 of the box long and the level one
        // 0.22.
        p.drawLine(c, QPointF(c.x(), box.top() + box.height() * 0.22));
        p.drawLine(c, QPointF(c.x() + box.width() * 0.22, c.y()));
    });
}

QIcon minusCircle()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor& ink) {
        const QRectF box = square(rect, 0.12);
        p.setPen(stroke(ink, box, 0.08));
        p.drawEllipse(box);
        // An inset of 0.27 at both ends leaves a bar 0.46 of the circle's width.
        const double inset = box.width() * 0.27;
        p.drawLine(QPointF(box.left() + inset, box.center().y()),
                   QPointF(box.right() - inset, box.center().y()));
    });
}

QIcon checkmarkCircle()
{
    // The ink goes unused: green and white stay the same in every palette, and when the icon is
    // disabled.
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) {
        const QRectF box = square(rect, 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(box);
        p.setPen(stroke(Qt::white, box, 0.1));
        // Painting a path fills it even when it is open, so the brush is cleared to leave the tick
        // as a bare stroke.
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
        tick.lineTo(box.left() + box.width() * 0.73, box.top() + box.height() * 0.35);
        p.drawPath(tick);
    });
}

QIcon warningTriangle()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) {
        const QRectF box = square(rect, 0.04);
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top() + box.height() * 0.06);
        triangle.lineTo(box.right(), box.bottom() - box.height() * 0.06);
        triangle.lineTo(box.left(), box.bottom() - box.height() * 0.06);
        triangle.closeSubpath();
        // The outline repeats the fill's orange and its joins round the corners. Half the pen
        // falls outside the path, which the margin has to hold: at 100 pixels the box is 92 wide
        // and the pen 7.36, so 3.68 spills into a margin of 4.
        p.setPen(QPen(orange, std::max(1.0, box.width() * 0.08), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(orange);
        p.drawPath(triangle);
        p.setPen(stroke(Qt::white, box, 0.1));
        const double x = box.center().x();
        p.drawLine(QPointF(x, box.top() + box.height() * 0.38),
                   QPointF(x, box.top() + box.height() * 0.62));
        // With a round cap, a single point comes out as a dot as wide as the stroke above it.
        p.drawPoint(QPointF(x, box.top() + box.height() * 0.78));
    });
}

QIcon app()
{
    // The same picture as packaging/quillon-vanta.svg: a speech bubble with clock hands.
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) {
        const QRectF box = square(rect, 0.03);
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor(0x2D, 0xB3, 0x8F));
        fill.setColorAt(1, QColor(0x1F, 0x6F, 0xB8));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, box.width() * 0.22, box.width() * 0.22);

        const double s = box.width();
        const QPointF o = box.topLeft();
        QPainterPath bubble;
        bubble.addEllipse(QRectF(o.x() + s * 0.18, o.y() + s * 0.18, s * 0.64, s * 0.56));
        QPainterPath tail;
        tail.moveTo(o.x() + s * 0.30, o.y() + s * 0.62);
        tail.lineTo(o.x() + s * 0.22, o.y() + s * 0.84);
        tail.lineTo(o.x() + s * 0.46, o.y() + s * 0.71);
        tail.closeSubpath();
        p.setBrush(Qt::white);
        // Put together in one path, the ellipse and the tail would leave a hole where they overlap
        // under the default odd-even fill; uniting them gives a single outline.
        p.drawPath(bubble.united(tail));

        QPen hands(QColor(0x1F, 0x6F, 0xB8), std::max(1.0, s * 0.06));
        hands.setCapStyle(Qt::RoundCap);
        p.setPen(hands);
        // This is the middle of the bubble's ellipse: 0.18 + 0.64 / 2 = 0.5 across and 0.18 + 0.56
        // / 2 = 0.46 down. Changing the ellipse means moving the hands with it.
        const QPointF centre(o.x() + s * 0.5, o.y() + s * 0.46);
        p.drawLine(centre, QPointF(centre.x(), o.y() + s * 0.29));
        p.drawLine(centre, QPointF(o.x() + s * 0.63, centre.y() + s * 0.06));
    });
}

} // namespace Symbols
