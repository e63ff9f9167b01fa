#pragma once

#include <QFrame>

class QLayout;

// A rounded card in the palette's base colour that holds one group of the editor's form. Drawn
// by hand rather than by a style sheet: a style sheet on the editor would restyle each of the
// thousands of widgets a long recipient list holds.
class EditorCard : public QFrame {
    Q_OBJECT

public:
    explicit EditorCard(QWidget* parent = nullptr);

    // A group of the form: an optional header above a card that holds `content`.
    static QWidget* section(const QString& title, QLayout* content, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
