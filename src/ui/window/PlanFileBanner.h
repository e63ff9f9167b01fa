#pragma once

#include <QFrame>

class PlanStore;
class QLabel;
class QPushButton;

// Tells the user what the plan file needs them to know: that changes cannot be saved (shown
// while saves fail, gone at the next good save), and that a plan file that could not be read
// was kept aside (until dismissed). Hidden when there is nothing to say.
class PlanFileBanner : public QFrame {
    Q_OBJECT

public:
    explicit PlanFileBanner(const PlanStore& store, QWidget* parent = nullptr);

    // "Changes cannot be saved: <reason>. They are kept while the app runs."
    static QString saveProblemText(const QString& reason);

private:
    void refresh();

    const PlanStore& m_store;
    QLabel* m_saveProblem;
    QLabel* m_keptAside;
    QPushButton* m_dismiss;
    bool m_dismissed = false;
};
