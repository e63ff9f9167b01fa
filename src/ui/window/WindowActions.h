#pragma once

#include <QObject>

class Desktop;
class PlanUndo;
class QAction;
class QMainWindow;
class QToolBar;
class QWidget;
class TypingPermission;

// The window's commands, each with its key, in the menus and on the toolbar. A key is shown in
// its menu entry, and on a toolbar button in the tooltip. Undo and Redo name the step they take.
class WindowActions : public QObject {
    Q_OBJECT

public:
    // `typing`: the WhatsApp menu's consent to type, where the desktop asks for one.
    WindowActions(QMainWindow* window, PlanUndo& undo, Desktop* desktop,
                  TypingPermission* typing = nullptr);

    // Delete acts only while the list has focus: elsewhere the key belongs to the text fields.
    void bindToList(QWidget* list);

    QAction* newMessage = nullptr;
    QAction* newWindow = nullptr;
    QAction* importList = nullptr;
    QAction* history = nullptr;
    QAction* closeWindow = nullptr;
    QAction* quit = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* duplicate = nullptr;
    QAction* pause = nullptr;
    QAction* resume = nullptr;
    QAction* remove = nullptr;
    QAction* selectAll = nullptr;
    QAction* find = nullptr;
    QAction* requestFeature = nullptr;
    // Checked when the user says the browser's WhatsApp Web is the Business account; kept in the
    // app's settings.
    QAction* webIsBusiness = nullptr;

    // "Text (Key)": how a toolbar button tells its key.
    static QString withKey(const QAction* action);

private:
    QAction* make(const QString& name, const QString& text);
    void buildMenus(QMainWindow* window, Desktop* desktop, TypingPermission* typing);
    void buildToolbar(QMainWindow* window);
    void refreshUndo();

    PlanUndo& m_undo;
};
