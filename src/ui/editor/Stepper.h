#pragma once

#include <cstdint>
#include <QWidget>

class QLabel;
class QToolButton;

// A label with − and + buttons, like a spin box that shows its value inside a sentence. Unlike
// QSpinBox it shows a value outside its range as it stands ("Every 1 days") and moves it into
// the range only when a button is pressed.
class Stepper : public QWidget {
    Q_OBJECT

public:
    Stepper(std::int64_t minimum, std::int64_t maximum, QWidget* parent = nullptr);

    std::int64_t value() const { return m_value; }
    // Shows the value; emits nothing.
    void setValue(std::int64_t value, const QString& label);

    QToolButton* decrementButton() const { return m_down; }
    QToolButton* incrementButton() const { return m_up; }

Q_SIGNALS:
    void stepped(std::int64_t value);

private:
    void step(std::int64_t delta);

    std::int64_t m_minimum;
    std::int64_t m_maximum;
    std::int64_t m_value = 0;
    QLabel* m_label;
    QToolButton* m_down;
    QToolButton* m_up;
};
