/*
 * Makes the window's icons from small drawing functions rather than image files. Each icon
 * function hands a lambda to drawn, which wraps it in a DrawnIcon engine owned by the returned
 * QIcon; nothing is painted until Qt asks that engine for a size. The engine then picks the ink
 * and calls the lambda, which lays out its shapes as fractions of a box from square, so one
 * drawing serves every size. The status symbols ignore the ink and use fixed colours, and outcome
 * chooses among them.
 */
#include "ui/style/Symbols.h"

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
const QColor blue(0x0A, 0x84, 0xFF);

// Draws at whatever size is asked, in the text colour of the current palette.
class DrawnIcon final : public QIconEngine {
public:
    explicit DrawnIcon(Drawing drawing) : m_drawing(std::move(drawing)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Read at each paint, not when the icon is made, so an icon created before a palette
        // change takes the new text colour the next time it is drawn. Only the disabled mode has
        // its own ink; normal, active and selected share one.
        const QPalette palette = QApplication::palette();
        const QColor ink = mode == QIcon::Disabled
                               ? palette.color(QPalette::Disabled, QPalette::WindowText)
                               : palette.color(QPalette::Active, QPalette::WindowText);
        // The drawings change pen and brush and leave them so; saving here keeps that from
        // reaching whatever the caller paints next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        m_drawing(*painter, QRectF(rect), ink);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined, and the drawings cover only part of it, so the
        // rest must be cleared to transparent first.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new DrawnIcon(m_drawing); }

private:
    Drawing m_drawing;
};

QIcon drawn(Drawing drawing)
{
    return QIcon(new DrawnIcon(std::move(drawing)));
}

// A square of side `side` centred in `rect`, with a margin of `margin` of the side.
QRectF square(const QRectF& rect, double margin)
{
    // The shorter side decides, so nothing is stretched: a 40 by 20 rect with margin 0.2 gives a
    // centred square of 20, cut by 4 on every side to 12.
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    return box.adjusted(side * margin, side * margin, -side * margin, -side * margin);
}

QPen stroke(const QColor& colour, const QRectF& box, double weight)
{
    // Never thinner than one unit, so lines stay visible at small sizes: minusCircle at 16 pixels
    // has a box of 12.16, and 0.08 of that is 0.97, raised to 1.
    QPen pen(colour, std::max(1.0, box.width() * weight));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

QIcon themed(const QString& name, const QIcon& fallback)
{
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
        QPainterPath tray;
        // The two short rims end at 0.25 and 0.75 of the width; the arrow's head spans 0.32 to
        // 0.68, so it passes between them.
        tray.moveTo(box.left() + box.width() * 0.25, trayTop);
        tray.lineTo(box.left(), trayTop);
        tray.lineTo(box.left(), box.bottom());
        tray.lineTo(box.right(), box.bottom());
        tray.lineTo(box.right(), trayTop);
        tray.lineTo(box.right() - box.width() * 0.25, trayTop);
        p.drawPath(tray);
        const double x = box.center().x();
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
        // The hand pointing up is the longer one, 0.28 of the box against 0.22, so the face reads
        // three o'clock.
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
        const double inset = box.width() * 0.27;
        p.drawLine(QPointF(box.left() + inset, box.center().y()),
                   QPointF(box.right() - inset, box.center().y()));
    });
}

QIcon checkmarkCircle()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) {
        const QRectF box = square(rect, 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(box);
        p.setPen(stroke(Qt::white, box, 0.1));
        // drawPath fills open paths too, so the green brush is taken off before the tick is
        // stroked.
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
        tick.lineTo(box.left() + box.width() * 0.73, box.top() + box.height() * 0.35);
        p.drawPath(tick);
    });
}

QIcon handedOverArrow()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) {
        const QRectF box = square(rect, 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(box);
        // An arrow leaving to the upper right: the message went on to another app.
        p.setPen(stroke(Qt::white, box, 0.1));
        const QPointF from(box.left() + box.width() * 0.3, box.top() + box.height() * 0.7);
        const QPointF to(box.left() + box.width() * 0.7, box.top() + box.height() * 0.3);
        p.drawLine(from, to);
        p.drawLine(to, QPointF(to.x() - box.width() * 0.24, to.y()));
        p.drawLine(to, QPointF(to.x(), to.y() + box.height() * 0.24));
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
        // Outlining in the fill's own colour rounds the corners. Half the line spills past the
        // sides, and the margin has room for it: at 100 pixels the box is 92 wide, the spill 3.68
        // and the margin 4.
        p.setPen(QPen(orange, std::max(1.0, box.width() * 0.08), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(orange);
        p.drawPath(triangle);
        p.setPen(stroke(Qt::white, box, 0.1));
        const double x = box.center().x();
        p.drawLine(QPointF(x, box.top() + box.height() * 0.38),
                   QPointF(x, box.top() + box.height() * 0.62));
        // The round cap turns a single point into a dot as wide as the pen.
        p.drawPoint(QPointF(x, box.top() + box.height() * 0.78));
    });
}

namespace {

// packaging/io.github.quillonvanta.QuillonVanta.svg, drawn in its own 128-unit coordinates: Qt here
// has no SVG renderer to read the file with.
void drawApp(QPainter& p, const QRectF& rect)
{
    const QRectF box = square(rect, 0);
    p.save();
    p.translate(box.topLeft());
    // Fits the 128-unit drawing to the square, so a 64-pixel icon is drawn at half scale, pen
    // widths included.
    p.scale(box.width() / 128, box.height() / 128);
    QLinearGradient tile(QPointF(4, 4), QPointF(124, 124));
    tile.setColorAt(0, QColor(0x2D, 0xB3, 0x8F));
    tile.setColorAt(1, QColor(0x1F, 0x6F, 0xB8));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 26, 26);

    QPainterPath bubble;
    bubble.addEllipse(QPointF(64, 58), 39, 34);
    QPainterPath tail;
    tail.moveTo(37, 78);
    tail.lineTo(30, 104);
    tail.lineTo(57, 86);
    tail.closeSubpath();
    p.setBrush(Qt::white);
    // United, not merely added to one path: under the default odd-even rule the part of the tail
    // inside the ellipse would be left unpainted.
    p.drawPath(bubble.united(tail));

    QPen hands(QColor(0x1F, 0x6F, 0xB8), 7);
    hands.setCapStyle(Qt::RoundCap);
    p.setPen(hands);
    p.drawLine(QPointF(64, 58), QPointF(64, 39));
    p.drawLine(QPointF(64, 58), QPointF(79, 65));
    // Back to the caller's coordinates, which appNeedsAttention relies on to place its dot in the
    // units of rect.
    p.restore();
}

} // namespace

QIcon app()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) { drawApp(p, rect); });
}

QIcon appNeedsAttention()
{
    return drawn([](QPainter& p, const QRectF& rect, const QColor&) {
        drawApp(p, rect);
        // An orange dot in the lower right corner, ringed in white to stand off the tile.
        const QRectF box = square(rect, 0);
        const double side = box.width() * 0.46;
        const QRectF dot(box.right() - side, box.bottom() - side, side, side);
        p.setPen(QPen(Qt::white, std::max(1.0, side * 0.12)));
        p.setBrush(orange);
        p.drawEllipse(dot.adjusted(1, 1, -1, -1));
    });
}

QIcon outcome(HistoryOutcome outcome)
{
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // value. notSent, and any value not listed, ends at the warning rather than at a sign of
    // success.
    switch (outcome) {
    case HistoryOutcome::sent:
        return checkmarkCircle();
    case HistoryOutcome::handedOver:
    case HistoryOutcome::waiting:
        return handedOverArrow();
    case HistoryOutcome::notSent:
        break;
    }
    return warningTriangle();
}

} // namespace Symbols
