#pragma once

#include <QList>
#include <QWidget>
#include <set>

class QToolButton;

// The seven day buttons of a weekly rule, Monday (1) to Sunday (7), named in the user's language;
// the chosen ones stand out in the palette's selection colours.
class WeekdayToggles : public QWidget {
    Q_OBJECT

public:
    explicit WeekdayToggles(QWidget* parent = nullptr);

    // Shows the chosen days without telling of it.
    void display(const std::set<int>& days);
    const QList<QToolButton*>& buttons() const { return m_buttons; }

Q_SIGNALS:
    void toggled(int day, bool on);

private:
    QList<QToolButton*> m_buttons;
};
