/*
 * Derives fonts from a body font by a factor and a lower limit, makes a bold copy, and builds the
 * style sheet text of a filled button; no state is kept between calls.
 */
#include "ui/TextStyles.h"

#include <algorithm>
#include <QWidget>

namespace TextStyles {
namespace {

QFont scaled(const QFont& body, double factor, double minimum)
{
    QFont font = body;
    // pointSizeF() is -1 for a font whose size was set in pixels, so 10 points stand in: title2
    // then gives max(12, 10 * 1.4) = 14.
    const double size = body.pointSizeF() > 0 ? body.pointSizeF() : 10.0;
    font.setPointSizeF(std::max(minimum, size * factor));
    return font;
}

} // namespace

QFont title2(const QFont& body)
{
    QFont font = scaled(body, 1.4, 12);
    font.setBold(true);
    return font;
}

QFont callout(const QFont& body)
{
    return scaled(body, 0.95, 8);
}

QFont caption(const QFont& body)
{
    return scaled(body, 0.85, 7.5);
}

QFont bold(const QFont& body)
{
    QFont font = body;
    font.setBold(true);
    return font;
}

void apply(QWidget* widget, QFont (*style)(const QFont&))
{
    widget->setFont(style(widget->font()));
}

QString prominent(const QString& buttonClass)
{
    return buttonClass +
           QStringLiteral(" { background: palette(highlight); color: palette(highlighted-text); "
                          "border: none; border-radius: 6px; padding: 5px 14px; "
                          "font-weight: bold; } ") +
           buttonClass +
           QStringLiteral(":disabled { background: palette(midlight); color: palette(mid); }");
}

} // namespace TextStyles
