#pragma once

#include <QWidget>

class MessageListModel;
class Planner;
class QLineEdit;
class QListView;

// The window's left side: the plan file's banner, the permission banner while sending is not
// allowed, the find field (Ctrl+F) and the planned messages, several of which can be picked. In the
// find field Escape clears it, Down goes into the results and Enter opens the first.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimum = 250;

    Sidebar(Planner& planner, MessageListModel* model, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    QLineEdit* find() const { return m_find; }

Q_SIGNALS:
    // The find field's text changed: the model is filtered already.
    void filtered();
    // Enter in the find field: the window opens the first message found.
    void firstChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPermissionBanner();
    void refreshBanner();
    bool findKey(int key);

    Planner& m_planner;
    MessageListModel* m_model;
    QWidget* m_banner = nullptr;
    QLineEdit* m_find = nullptr;
    QListView* m_list = nullptr;
};
