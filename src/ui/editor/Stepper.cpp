/*
 * Offers one step up or down from a shown number, but leaves the number to its owner. A click runs
 * step(), which emits stepped() with the proposed value and changes neither m_value nor the label;
 * that happens only when setValue() is called, which also decides which buttons can be pressed.
 */
#include "ui/editor/Stepper.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

Stepper::Stepper(std::int64_t minimum, std::int64_t maximum, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_label(new QLabel(this)),
      m_down(new QToolButton(this)), m_up(new QToolButton(this))
{
    m_label->setObjectName(QStringLiteral("stepperLabel"));
    m_down->setObjectName(QStringLiteral("stepDown"));
    m_up->setObjectName(QStringLiteral("stepUp"));
    m_down->setText(QStringLiteral("\u2212"));
    m_up->setText(QStringLiteral("+"));
    m_down->setAccessibleName(tr("Fewer days"));
    m_up->setAccessibleName(tr("More days"));
    m_down->setAutoRepeat(true);
    m_up->setAutoRepeat(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_down);
    layout->addWidget(m_up);
    layout->setSpacing(2);

    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
}

void Stepper::setValue(std::int64_t value, const QString& label)
{
    m_value = value;
    m_label->setText(label);
    // A value below the range leaves only the + button enabled, one above it only the − button.
    m_down->setEnabled(value > m_minimum);
    m_up->setEnabled(value < m_maximum);
}

void Stepper::step(std::int64_t delta)
{
    // Values from outside the range (the plan file may hold any) step into it without overflow.
    if ((delta > 0 && m_value >= m_maximum) || (delta < 0 && m_value <= m_minimum))
        return;
    // Clamping comes before adding, so the sum lands in range. For a range of 1 to 30, -5 with +1
    // is clamped to 0..29, giving 0 and then 1; 40 with -1 is clamped to 2..31, giving 31 and then
    // 30.
    const std::int64_t next = std::clamp(m_value, m_minimum - delta, m_maximum - delta) + delta;
    if (next != m_value)
        Q_EMIT stepped(next);
}
