#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The editor's list of a message's next times, with the note on each time the rule bends, and
// the button that moves a weekly start off its chosen days onto the next chosen one. It shows
// what NextTimes computes and decides nothing itself.
class NextTimesView : public QWidget {
    Q_OBJECT

public:
    explicit NextTimesView(QWidget* parent = nullptr);

    void display(const PlannedMessage& message, Instant now, const Calendar& calendar);

Q_SIGNALS:
    // "Start on the next chosen day" was pressed.
    void startRequested(Instant start);

private:
    QLabel* m_heading;
    QVBoxLayout* m_lines;
    QList<QLabel*> m_labels;
    QLabel* m_empty;
    QPushButton* m_move;
    std::optional<Instant> m_moveTo;
};
