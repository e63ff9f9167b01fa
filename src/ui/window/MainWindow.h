#pragma once

#include "model/Instant.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QUuid>

class Attention;
class EmptyState;
class Editor;
class HistoryDialog;
class ListPick;
class MessageCommands;
class MessageListModel;
class PlanUndo;
class Planner;
class QListView;
class QStackedWidget;
class QWidget;
class SelectionPane;
class Sidebar;
class UndoBar;
class WindowActions;

// One window over the shared planner and store: the sidebar of planned messages in the order
// they go out next (under the permission banner while sending is not allowed), and the editor of
// the picked message, the pane of several picked ones, or the empty state. Each window has its
// own pick, history sheet, import note and set of messages it created that are not saved yet;
// the undo stack is the store's, shared by every window over it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Asks for the list file to import; none when the user cancels.
    using ChooseFile = std::function<std::optional<QString>(QWidget* parent)>;

    static constexpr int minimumWidth = 860;
    static constexpr int minimumHeight = 540;
    static constexpr int sidebarDefault = 290;

    // Without an undo stack or attention the window keeps its own (a window alone over its
    // store).
    explicit MainWindow(Planner& planner, PlanUndo* undo = nullptr, Attention* attention = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The minimum size, no larger than the screen's available area: beyond it the buttons at the
    // edges could not be reached.
    static QSize minimumWithin(const QSize& available);

    // The toolbar's commands.
    void add();
    void importList();
    void setShowLog(bool show);
    // A copy of the message: a new id, " (copy)" after the title, never sent, paused; picked.
    void duplicate(const QUuid& id);

    // "-selectFirst", "-select <title>", "-showLog", looked for among all the arguments.
    void applyLaunchArguments(const QStringList& arguments);

    std::optional<QUuid> pick() const;
    void setPick(std::optional<QUuid> id);
    // Every picked message: the one pick, or the several rows picked in the list.
    QList<QUuid> picks() const;
    bool showLog() const { return m_history != nullptr; }
    const QString& importNote() const { return m_importNote; }
    const QSet<QUuid>& newIds() const { return m_newIds; }
    Editor* editor() const { return m_editor; }
    HistoryDialog* historyDialog() const { return m_history; }
    MessageListModel* model() const { return m_model; }
    PlanUndo& undoStack() const { return *m_undo; }
    UndoBar* undoBar() const { return m_undoBar; }

    // Pause, Resume and Delete of several messages: one assignment and one undo step.
    void setPaused(const QList<QUuid>& ids, bool paused);
    void remove(const QList<QUuid>& ids);

    // The file dialog by default; tests hand in a file.
    void setFileChooser(ChooseFile choose) { m_chooseFile = std::move(choose); }

Q_SIGNALS:
    void newWindowRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectActions();
    void fitScreen();

    Instant now() const;
    void saved(const QUuid& id);
    void discardNew();
    void messagesChanged();
    void showDetail();
    void openEditor(const QUuid& id);
    void closeEditor();
    void selectionChanged();
    void requestFeature();
    void rowMenu(const QPoint& at);
    void focusList();
    void focusEditor();
    void refreshActions();

    Planner& m_planner;
    std::unique_ptr<PlanUndo> m_ownUndo;
    PlanUndo* m_undo;
    std::unique_ptr<Attention> m_ownAttention;
    Attention* m_attention;
    std::unique_ptr<MessageCommands> m_commands;
    MessageListModel* m_model;
    std::unique_ptr<ListPick> m_pick;
    QString m_importNote;
    QSet<QUuid> m_newIds;
    // What was picked when New was pressed: Cancel picks it again.
    std::optional<QUuid> m_beforeNew;
    ChooseFile m_chooseFile;

    Sidebar* m_sidebar = nullptr;
    QListView* m_list = nullptr;
    QStackedWidget* m_detail = nullptr;
    EmptyState* m_emptyState = nullptr;
    SelectionPane* m_selectionPane = nullptr;
    UndoBar* m_undoBar = nullptr;
    Editor* m_editor = nullptr;
    HistoryDialog* m_history = nullptr;
    WindowActions* m_actions = nullptr;
};
