/*
 * Finds text colours with enough contrast by measuring them. readable is the core: it flattens the
 * wanted colour onto the background, then walks towards the strong one until contrast, built on
 * luminance, is high enough; destructive and applySecondary supply the colours it works with.
 */
#include "ui/style/TextColours.h"

#include <cmath>
#include <QGuiApplication>
#include <QWidget>

namespace TextColours {
namespace {

// Undoes the sRGB transfer curve, since luminance is a weighted sum of linear light; the straight
// branch covers the darkest values.
double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// A colour drawn with transparency shows the background through it.
QColor opaqueOn(const QColor& colour, const QColor& background)
{
    return mix(background, QColor(colour.rgb()), colour.alphaF());
}

} // namespace

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(const QColor& preferred, const QColor& background, const QColor& strong)
{
    const QColor start = opaqueOn(preferred, background);
    constexpr int steps = 20;
    // Step 0 is the flattened start itself and step 20 is strong, so each try moves 5% closer. If
    // none reaches the minimum, strong is returned all the same.
    for (int step = 0; step <= steps; ++step) {
        const QColor candidate = mix(start, strong, double(step) / steps);
        if (contrast(candidate, background) >= minimumContrast)
            return candidate;
    }
    return strong;
}

QColor buttonFace(const QColor& button, const QColor& text)
{
    constexpr int shade = 125;
    return luminance(text) > luminance(button) ? button.lighter(shade) : button.darker(shade);
}

QColor destructive(const QColor& background)
{
    // Near 0.18 white and black text contrast about equally: 1.05 / 0.23 is 4.57 and 0.23 / 0.05
    // is 4.6, so the colour readable ends at passes on either side.
    const bool dark = luminance(background) < 0.18;
    const QColor red = dark ? QColor(0xff, 0x6b, 0x6b) : QColor(0xd7, 0x00, 0x15);
    return readable(red, background, dark ? QColor(Qt::white) : QColor(Qt::black));
}

void applySecondary(QWidget* widget, QPalette::ColorRole background)
{
    // Taken from the parent, because the widget's own WindowText is overwritten below and a repeat
    // call would otherwise build on the last result.
    const QWidget* parent = widget->parentWidget();
    const QPalette from = parent ? parent->palette() : QGuiApplication::palette();
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText,
                         readable(from.color(group, QPalette::PlaceholderText),
                                  from.color(group, background),
                                  from.color(group, QPalette::WindowText)));
    }
    widget->setForegroundRole(QPalette::WindowText);
    widget->setPalette(palette);
}

} // namespace TextColours
