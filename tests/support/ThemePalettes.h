#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>

// What contrast checks draw the window in and read back: palettes as faint as desktop themes
// make their secondary colours, and the colour a text stands on. Header-only: only tests that
// link the widgets use it.
namespace Support {

inline QPalette themePalette(bool dark)
{
    const auto c = [](unsigned rgb) { return QColor(QRgb(rgb)); };
    QPalette p(dark ? c(0x3a3a3c) : c(0xe9e9eb), dark ? c(0x262628) : c(0xf4f4f5));
    const QColor text = dark ? c(0xececee) : c(0x1c1c1e);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, dark ? c(0x1c1c1e) : c(0xffffff));
    p.setColor(QPalette::Highlight, dark ? c(0x0a58c2) : c(0x0a5fc4));
    p.setColor(QPalette::HighlightedText, c(0xffffff));
    p.setColor(QPalette::Link, dark ? c(0x74b4ff) : c(0x0a5fc4));
    // Placeholder and disabled colours as faint as desktop themes make them.
    p.setColor(QPalette::PlaceholderText, dark ? c(0x5c5c60) : c(0xb0b0b4));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dark ? c(0x4a4a4c) : c(0xd0d0d2));
    return p;
}

// The colour most of the image's pixels have: what its text stands on.
inline QColor backgroundOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return QColor(most);
}

} // namespace Support
