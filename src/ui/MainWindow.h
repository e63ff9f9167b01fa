#pragma once

#include "model/Instant.h"

#include <functional>
#include <optional>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QUuid>

class Editor;
class HistoryDialog;
class MessageListModel;
class Planner;
class QAction;
class QLabel;
class QListView;
class QStackedWidget;
class QWidget;

// One window over the shared planner and store: the sidebar of planned messages in the order
// they go out next (under the permission banner while sending is not allowed), and the editor of
// the picked message or the empty state. Each window has its own picked message, history sheet,
// import note and set of messages it created that are not saved yet.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Asks for the list file to import; none when the user cancels.
    using ChooseFile = std::function<std::optional<QString>(QWidget* parent)>;

    static constexpr int minimumWidth = 860;
    static constexpr int minimumHeight = 540;
    static constexpr int sidebarMinimum = 250;
    static constexpr int sidebarDefault = 290;

    explicit MainWindow(Planner& planner, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The toolbar's commands.
    void add();
    void importList();
    void setShowLog(bool show);
    // A copy of the message: a new id, " (copy)" after the title, never sent, paused; picked.
    void duplicate(const QUuid& id);

    // "-selectFirst", "-select <title>", "-showLog", looked for among all the arguments.
    void applyLaunchArguments(const QStringList& arguments);

    std::optional<QUuid> pick() const { return m_pick; }
    void setPick(std::optional<QUuid> id);
    bool showLog() const { return m_history != nullptr; }
    const QString& importNote() const { return m_importNote; }
    const QSet<QUuid>& newIds() const { return m_newIds; }
    Editor* editor() const { return m_editor; }
    HistoryDialog* historyDialog() const { return m_history; }
    MessageListModel* model() const { return m_model; }

    // The file dialog by default; tests hand in a file.
    void setFileChooser(ChooseFile choose) { m_chooseFile = std::move(choose); }

Q_SIGNALS:
    void newWindowRequested();

private:
    QWidget* buildSidebar();
    QWidget* buildEmptyState();
    void buildToolbar();
    void buildMenus();

    Instant now() const;
    void remove(const QUuid& id);
    void saved(const QUuid& id);
    void messagesChanged();
    // Whether the picked message exists.
    bool picked() const;
    void showDetail();
    void openEditor(const QUuid& id);
    void closeEditor();
    void selectPick();
    void selectionChanged();
    void refreshBanner();
    void requestFeature();
    void rowMenu(const QPoint& at);
    void setPaused(const QUuid& id, bool paused);

    Planner& m_planner;
    MessageListModel* m_model;
    std::optional<QUuid> m_pick;
    QString m_importNote;
    QSet<QUuid> m_newIds;
    ChooseFile m_chooseFile;
    bool m_selecting = false;

    QWidget* m_banner = nullptr;
    QListView* m_list = nullptr;
    QStackedWidget* m_detail = nullptr;
    QWidget* m_emptyState = nullptr;
    QLabel* m_note = nullptr;
    Editor* m_editor = nullptr;
    HistoryDialog* m_history = nullptr;
    QAction* m_toolbarSpacer = nullptr;
};
