#pragma once

#include <QObject>

class QWidget;

// Keeps the placeholders of the empty fields inside an area readable: many themes draw them at
// about 2:1, too faint to read. The area's placeholder colour becomes the theme's own, or the
// first mix of it towards the text colour that reaches the contrast text needs on the fields'
// background; it is worked out again whenever the palette changes.
class PlaceholderColour : public QObject {
    Q_OBJECT

public:
    // For `area` and every field inside it, as long as it lives.
    static void keep(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void apply(QWidget* area);
};
