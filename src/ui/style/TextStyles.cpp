/*
 * Derives fonts by scaling a given body font and builds the style sheets for link-like and
 * prominent buttons. The public font functions share one signature, so apply can take one as its
 * argument; hint combines the caption font with a colour from TextColours.
 */
#include "ui/style/TextStyles.h"

#include "ui/style/TextColours.h"

#include <algorithm>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace TextStyles {
namespace {

// A font set in pixels reports a point size of -1, so 10 stands in for it. The minimum keeps small
// fonts legible: caption turns 10 into 8.5, but 8 into 7.5 rather than 6.8.
QFont scaled(const QFont& body, double factor, double minimum)
{
    QFont font = body;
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

// Works from the widget's current font, so a second call scales the already scaled one: title2
// twice takes 10 points to 14, then 19.6.
void apply(QWidget* widget, QFont (*style)(const QFont&))
{
    widget->setFont(style(widget->font()));
}

QLabel* hint(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(caption(label->font()));
    TextColours::applySecondary(label, QPalette::Window);
    return label;
}

void linkButton(QPushButton* button)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 2px 0; }"));
}

QString prominent(const QString& buttonClass, const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Active, QPalette::Button);
    // The disabled colours go in as fixed hex values from the palette passed in, so the sheet has
    // to be built again after a palette change.
    const QColor disabled =
        TextColours::readable(palette.color(QPalette::Disabled, QPalette::ButtonText), background,
                              palette.color(QPalette::Active, QPalette::ButtonText));
    return buttonClass +
           QStringLiteral(" { background: palette(highlight); color: palette(highlighted-text); "
                          "border: none; border-radius: 6px; padding: 5px 14px; "
                          "font-weight: bold; } ") +
           buttonClass +
           QStringLiteral(":disabled { background: %1; color: %2; border: 1px solid %3; }")
               .arg(background.name(), disabled.name(),
                    palette.color(QPalette::Active, QPalette::Mid).name());
}

QString prominent(const QString& buttonClass)
{
    return prominent(buttonClass, QGuiApplication::palette());
}

} // namespace TextStyles
