/*
 * Ties the list, the editor and the shared plan together around one pick. A choice in the list, a
 * command or a launch argument changes the pick; showDetail then puts the editor, the selection
 * pane or the empty state on the right, and refreshActions enables the commands that fit. Changes
 * to the plan come back through messagesChanged, which drops picks that no longer exist and shows
 * the rest in the list again. Messages made here stay in m_newIds until they are saved or removed,
 * and closing the window removes those still in it.
 */
#include "ui/window/MainWindow.h"

#include "plan/Attention.h"
#include "plan/EditorRules.h"
#include "plan/LaunchArguments.h"
#include "plan/MessageCommands.h"
#include "plan/MessageOrder.h"
#include "plan/PlanUndo.h"
#include "plan/Support.h"
#include "plan/TypingPermission.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/editor/Editor.h"
#include "ui/history/HistoryDialog.h"
#include "ui/import/ImportFlow.h"
#include "ui/list/MessageListModel.h"
#include "ui/style/Symbols.h"
#include "ui/style/TextStyles.h"
#include "ui/window/EmptyState.h"
#include "ui/window/ListPick.h"
#include "ui/window/RowMenu.h"
#include "ui/window/SelectionPane.h"
#include "ui/window/Sidebar.h"
#include "ui/window/UndoBar.h"
#include "ui/window/WindowActions.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The platform may come without a clock; the shared system clock then stands in, so callers have a
// reference they need not check.
Clock& clockOf(const Planner& planner)
{
    Clock* clock = planner.platform().clock;
    return clock ? *clock : SystemClock::shared();
}

bool matchesAny(const QKeyEvent& key, const QAction* action)
{
    // Only an exact match counts: the first stroke of a shortcut made of several strokes is a
    // partial match and stays with the field.
    const QKeySequence pressed(key.keyCombination());
    const QList<QKeySequence> keys = action->shortcuts();
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QKeySequence& k) {
        return k.matches(pressed) == QKeySequence::ExactMatch;
    });
}

} // namespace

// The initialisers lean on the order of the members in the class: m_ownUndo comes before m_undo
// and m_ownAttention before m_attention, because each pointer falls back to the owned object. The
// commands and the model then use those pointers, so moving a member up or down can make one read
// before it is set.
MainWindow::MainWindow(Planner& planner, PlanUndo* undo, Attention* attention, QWidget* parent)
    : QMainWindow(parent), m_planner(planner),
      m_ownUndo(undo ? nullptr : std::make_unique<PlanUndo>(planner.store())),
      m_undo(undo ? undo : m_ownUndo.get()),
      m_ownAttention(attention ? nullptr : std::make_unique<Attention>(planner.store())),
      m_attention(attention ? attention : m_ownAttention.get()),
      m_commands(std::make_unique<MessageCommands>(planner.store(), *m_undo)),
      m_model(new MessageListModel(planner.store(), clockOf(planner), *m_attention, this)),
      m_chooseFile(&ImportFlow::chooseFile)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Quillon Vanta"));
    setWindowIcon(Symbols::app());
    setMinimumSize(minimumWidth, minimumHeight);
    resize(1040, 700);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    m_sidebar = new Sidebar(planner, m_model, splitter);
    m_list = m_sidebar->list();
    // ListPick keeps references to the model and the list, so it can be made only once the sidebar
    // has supplied the list.
    m_pick = std::make_unique<ListPick>(planner.store(), *m_model, *m_list);
    splitter->addWidget(m_sidebar);
    m_detail = new QStackedWidget(splitter);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_emptyState = new EmptyState(m_detail);
    m_detail->addWidget(m_emptyState);
    m_selectionPane = new SelectionPane(m_detail);
    m_detail->addWidget(m_selectionPane);
    splitter->addWidget(m_detail);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The window was resized to 1040 above, so the sidebar starts at 290 and the detail side at
    // 750. With stretch factors 0 and 1, later growth goes to the detail side.
    splitter->setSizes({sidebarDefault, width() - sidebarDefault});
    // The divider filled from the palette; a style sheet on the splitter would restyle every
    // widget inside it, and the editor with many recipient rows would pay for that.
    QSplitterHandle* divider = splitter->handle(1);
    divider->setBackgroundRole(QPalette::Midlight);
    divider->setAutoFillBackground(true);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(splitter, 1);
    m_undoBar = new UndoBar(central);
    column->addWidget(m_undoBar);
    setCentralWidget(central);

    m_actions = new WindowActions(this, *m_undo, planner.platform().desktop,
                                  &TypingPermission::of(planner));
    m_actions->bindToList(m_list);
    connectActions();

    connect(&planner.store(), &PlanStore::messagesChanged, this, &MainWindow::messagesChanged);
    connect(&planner, &Planner::allowedChanged, this, [this] {
        // The tick: time has moved on, so every key is computed afresh.
        m_model->refresh();
        m_pick->showInList();
    });
    // A changed signal sent during a removal arrives before remove() calls showDeleted, so it does
    // not expire the bar that announces that same removal.
    connect(m_undo, &PlanUndo::changed, m_undoBar, &UndoBar::expire);
    connect(m_undoBar, &UndoBar::undoRequested, m_undo, &PlanUndo::undo);
    connect(m_sidebar, &Sidebar::filtered, this, [this] { m_pick->showInList(); });
    connect(m_sidebar, &Sidebar::firstChosen, this, [this] {
        setPick(m_model->firstId());
        focusEditor();
    });
    // This connection belongs to the selection model the list has now. Giving the list another
    // model would create a new selection model, and picks made in it would no longer arrive here.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::selectionChanged);
    connect(m_list, &QListView::customContextMenuRequested, this, &MainWindow::rowMenu);
    connect(m_list, &QListView::activated, this, &MainWindow::focusEditor);
    connect(m_selectionPane, &SelectionPane::pauseRequested, this,
            [this] { setPaused(picks(), true); });
    connect(m_selectionPane, &SelectionPane::resumeRequested, this,
            [this] { setPaused(picks(), false); });
    connect(m_selectionPane, &SelectionPane::removeRequested, this, [this] { remove(picks()); });
    // The plan's undo wins over a text field's own, which would undo one key at a time.
    qApp->installEventFilter(this);
    refreshActions();
    // The window opens with the focus in the list: left to Qt it would fall on the first button,
    // which may be the banner's, and a typed space would switch the desktop's accessibility on.
    m_list->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // Closing moves the focus, and a field that applies its value then changes the plan: the
    // news must not reach this window while it is half gone.
    disconnect(&m_planner.store(), nullptr, this, nullptr);
    disconnect(&m_planner, nullptr, this, nullptr);
    // A quit closes no window: what closing would discard goes here.
    discardNew();
    // The editor uses what the window owns: it goes, and its fields give up the focus, first.
    closeEditor();
}

// Each side is limited separately: an available area of 800 by 600 gives 800 by 540. An empty area
// means the size is unknown, and the full minimum stands.
QSize MainWindow::minimumWithin(const QSize& available)
{
    const QSize wanted(minimumWidth, minimumHeight);
    return available.isEmpty() ? wanted : wanted.boundedTo(available);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The native window handle exists only once the window is being shown, so the connection
    // cannot be made in the constructor. A window can be shown again and again; the unique
    // connection keeps fitScreen from being called several times per change.
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &MainWindow::fitScreen,
                Qt::UniqueConnection);
    }
    fitScreen();
}

void MainWindow::fitScreen()
{
    QScreen* screen = this->screen();
    if (!screen)
        return;
    // Screens the window has left stay connected. That does no harm, as fitScreen asks for the
    // current screen each time and a late signal only repeats the calculation.
    connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::fitScreen,
            Qt::UniqueConnection);
    const QSize available = screen->availableGeometry().size();
    // The minimum has to shrink before the resize, or it would hold the window too large. On an
    // available area of 800 by 600, a window of 1040 by 700 first gets the minimum 800 by 540 and
    // is then resized to 800 by 600.
    setMinimumSize(minimumWithin(available));
    if (!available.isEmpty() && (width() > available.width() || height() > available.height()))
        resize(size().boundedTo(available));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event to the focused widget before it tries shortcuts, and a text field
    // accepts it to keep the key for itself. Everything else passes through untouched, which
    // matters because the filter sits on the whole application.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and other main windows are windows of their own, so their fields are left alone by
    // this filter.
    if (!widget || widget->window() != this)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!matchesAny(key, m_actions->undo) && !matchesAny(key, m_actions->redo))
        return false;
    // Not overridden: the window's Undo or Redo takes the key.
    event->ignore();
    return true;
}

void MainWindow::connectActions()
{
    WindowActions& a = *m_actions;
    connect(a.newMessage, &QAction::triggered, this, &MainWindow::add);
    connect(a.newWindow, &QAction::triggered, this, &MainWindow::newWindowRequested);
    connect(a.importList, &QAction::triggered, this, &MainWindow::importList);
    connect(a.history, &QAction::triggered, this, [this] { setShowLog(true); });
    connect(a.closeWindow, &QAction::triggered, this, &QWidget::close);
    // Queued, so that quitting starts from the event loop after the menu or shortcut that
    // triggered it has returned.
    connect(a.quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
    connect(a.undo, &QAction::triggered, m_undo, &PlanUndo::undo);
    connect(a.redo, &QAction::triggered, m_undo, &PlanUndo::redo);
    connect(a.duplicate, &QAction::triggered, this, [this] {
        if (m_pick->oneExists())
            duplicate(*m_pick->one());
    });
    connect(a.pause, &QAction::triggered, this, [this] { setPaused(picks(), true); });
    connect(a.resume, &QAction::triggered, this, [this] { setPaused(picks(), false); });
    connect(a.remove, &QAction::triggered, this, [this] { remove(picks()); });
    // Selecting the rows is enough: the selection signal leads to selectionChanged, which turns
    // them into the pick. The filtered list is what gets selected, so messages hidden by the
    // filter are not picked.
    connect(a.selectAll, &QAction::triggered, this, [this] {
        m_list->setFocus(Qt::ShortcutFocusReason);
        m_list->selectAll();
    });
    connect(a.find, &QAction::triggered, this, [this] {
        m_sidebar->find()->setFocus(Qt::ShortcutFocusReason);
        m_sidebar->find()->selectAll();
    });
    connect(a.requestFeature, &QAction::triggered, this, &MainWindow::requestFeature);
}

Instant MainWindow::now() const
{
    return clockOf(m_planner).now();
}

void MainWindow::add()
{
    // Only a saved message is remembered. With A picked, pressing New twice makes B and then C,
    // but m_beforeNew stays at A, so cancelling C returns to A and not to the unsaved B.
    if (m_pick->oneExists() && !m_newIds.contains(*m_pick->one()))
        m_beforeNew = m_pick->one();
    const QUuid id = m_commands->add(now());
    // The id must be in m_newIds before setPick, because openEditor looks there to tell the editor
    // whether it is binding a new message.
    m_newIds.insert(id);
    setPick(id);
    // The row is negative when the list does not show the message, for instance under a filter;
    // the editor opens all the same.
    if (const int row = m_model->rowOf(id); row >= 0)
        m_list->scrollTo(m_model->index(row));
    focusEditor();
}

void MainWindow::importList()
{
    const std::optional<QString> path = m_chooseFile(this);
    if (!path)
        return;
    std::optional<QString> note;
    // The lambda fills note by reference, and the next step reads it as soon as perform returns.
    // The import must therefore run inside that call and not later.
    m_undo->perform(tr("Import"),
                    [&] { note = ImportFlow::importFile(*path, m_planner.store(), now(), this); });
    if (!note)
        return;
    m_importNote = *note;
    m_emptyState->setNote(m_importNote);
    // With nothing picked the detail side turns to the empty state, which is where the note was
    // just set.
    setPick(std::nullopt);
}

void MainWindow::setShowLog(bool show)
{
    if (!show) {
        if (m_history)
            m_history->close();
        return;
    }
    if (m_history)
        return;
    // The pointer doubles as the sign that the history is open: showLog() tests it, and a second
    // request finds it set and does nothing. The finished handler clears it, since the dialog
    // deletes itself on closing and the pointer would otherwise dangle.
    m_history = new HistoryDialog(m_planner.store(), this);
    m_history->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_history, &QDialog::finished, this, [this] { m_history = nullptr; });
    m_history->open();
}

void MainWindow::applyLaunchArguments(const QStringList& arguments)
{
    const LaunchArguments wanted =
        LaunchArguments::read(arguments, m_planner.store().messages(), m_model->firstId());
    if (wanted.picks)
        setPick(wanted.pick);
    if (wanted.showLog)
        setShowLog(true);
    if (const std::optional<QUuid> one = m_pick->one()) {
        if (const int row = m_model->rowOf(*one); row >= 0)
            m_list->scrollTo(m_model->index(row));
    }
}

std::optional<QUuid> MainWindow::pick() const
{
    return m_pick->one();
}

// Setting the pick, showing it and enabling commands belong together, so a single pick should be
// changed here and not on m_pick directly. The pick is set first because the three later calls
// read it. An id whose message does not exist is accepted and leads to the empty state.
void MainWindow::setPick(std::optional<QUuid> id)
{
    m_pick->setOne(id);
    showDetail();
    m_pick->showInList();
    refreshActions();
}

QList<QUuid> MainWindow::picks() const
{
    return m_pick->all();
}

void MainWindow::duplicate(const QUuid& id)
{
    if (const std::optional<QUuid> copy = m_commands->duplicate(id))
        setPick(copy);
}

void MainWindow::setPaused(const QList<QUuid>& ids, bool paused)
{
    if (m_commands->setPaused(ids, paused))
        refreshActions();
}

void MainWindow::remove(const QList<QUuid>& ids)
{
    // New messages are told from saved ones before m_newIds is trimmed below. One saved message in
    // the list is enough to make the whole removal count as a deletion: the bar announces it and
    // nothing is picked afterwards.
    const bool allNew = std::all_of(ids.cbegin(), ids.cend(),
                                    [this](const QUuid& id) { return m_newIds.contains(id); });
    const QStringList titles = m_commands->remove(ids);
    if (titles.isEmpty())
        return;
    for (const QUuid& id : ids)
        m_newIds.remove(id);
    // Cancel returns to the message picked before New.
    setPick(allNew ? std::exchange(m_beforeNew, std::nullopt) : std::nullopt);
    // Cancelling a message never saved is no loss to announce.
    if (!allNew)
        m_undoBar->showDeleted(titles);
    focusList();
}

void MainWindow::rowMenu(const QPoint& at)
{
    const std::optional<QUuid> id = m_model->idAt(m_list->indexAt(at).row());
    if (!id)
        return;
    // A click on a row inside a pick of several keeps that pick, so the menu acts on all of them.
    // A click on a row outside it picks that row alone first, and the picks() call below then
    // returns just that id.
    if (!picks().contains(*id))
        setPick(id);
    RowMenu::exec(picks(), *m_actions, m_planner, this, m_list->viewport()->mapToGlobal(at));
}

void MainWindow::saved(const QUuid& id)
{
    // The id leaves the set before setPick, which binds the editor to it again, this time not as
    // new. Forgetting m_beforeNew matters as well: a later cancel must not jump back to a message
    // from before this save.
    m_newIds.remove(id);
    m_beforeNew.reset();
    // The message stays picked, now as a saved one; Enter opens it again, the arrows go on.
    setPick(id);
    focusList();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    discardNew();
    QMainWindow::closeEvent(event);
}

// A new message never saved goes with its window, as Cancel would take it.
void MainWindow::discardNew()
{
    if (m_newIds.isEmpty())
        return;
    // The ids are copied and the set emptied before the removal, because the store's news can
    // re-enter this window while the command runs. The destructor calls this again after an
    // ordinary close and then finds nothing to do.
    const QList<QUuid> ids(m_newIds.cbegin(), m_newIds.cend());
    m_newIds.clear();
    m_commands->remove(ids);
}

void MainWindow::messagesChanged()
{
    // The model has re-sorted already (it was connected first); the editor refreshes itself.
    if (m_pick->isMany()) {
        // With A, B and C picked and B and C gone, A comes back and opens in the editor as a
        // single pick. With all three gone nothing comes back, and setPick shows the empty state.
        // While two or more remain, only the pane's count and the list need bringing up to date.
        const std::optional<QUuid> first = m_pick->dropMissing();
        if (!m_pick->isMany()) {
            setPick(first);
            return;
        }
        showDetail();
    } else if (!m_pick->oneExists() && m_editor) {
        showDetail();
    }
    m_pick->showInList();
    refreshActions();
}

// Chooses the right-hand page from the pick alone. Both pages without an editor close it first,
// which also ends its undo step; going from one single pick to another keeps the same editor and
// binds it anew.
void MainWindow::showDetail()
{
    if (m_pick->isMany()) {
        closeEditor();
        m_selectionPane->setCount(int(m_pick->all().size()));
        m_detail->setCurrentWidget(m_selectionPane);
        return;
    }
    if (!m_pick->oneExists()) {
        closeEditor();
        m_emptyState->setPlanEmpty(m_planner.store().messages().isEmpty());
        m_detail->setCurrentWidget(m_emptyState);
        return;
    }
    openEditor(*m_pick->one());
}

void MainWindow::openEditor(const QUuid& id)
{
    if (!m_editor) {
        m_editor = new Editor(m_planner, *m_attention, m_detail);
        m_detail->addWidget(m_editor);
        // The toolbar is found by its object name and used without a check, so it must exist under
        // this name before the first editor opens. The Save button exists only after its action is
        // inserted, so it can be named and styled only then.
        QToolBar* toolbar = findChild<QToolBar*>(QStringLiteral("toolbar"));
        toolbar->insertAction(nullptr, m_editor->saveAction());
        QWidget* save = toolbar->widgetForAction(m_editor->saveAction());
        save->setObjectName(QStringLiteral("toolbarSaveButton"));
        save->setStyleSheet(TextStyles::prominent(QStringLiteral("QToolButton")));
        connect(m_editor, &Editor::removeRequested, this,
                [this] { remove({m_editor->messageId()}); });
        connect(m_editor, &Editor::saved, this, &MainWindow::saved);
        connect(m_editor, &Editor::closeRequested, this, &MainWindow::focusList);
    }
    // Edits to another message must not join the undo step of the previous one. This is asked
    // before bind, while the editor still names the old message; binding the same message again,
    // as after Save, leaves the step open.
    if (m_editor->messageId() != id)
        m_undo->seal();
    m_editor->bind(id, m_newIds.contains(id));
    m_detail->setCurrentWidget(m_editor);
}

void MainWindow::closeEditor()
{
    if (!m_editor)
        return;
    // The editing session is over: the next change is a step of its own.
    m_undo->seal();
    // The editor may be inside its own button's click: it goes once that is over. Its view
    // state goes with it, so the next message opens afresh.
    Editor* editor = std::exchange(m_editor, nullptr);
    // m_editor is already null here. If hiding the editor makes a field apply its value and the
    // plan changes, messagesChanged finds no editor and does not close it a second time. Its
    // signals to the window are cut for the same reason.
    editor->disconnect(this);
    if (QToolBar* toolbar = findChild<QToolBar*>(QStringLiteral("toolbar")))
        toolbar->removeAction(editor->saveAction());
    m_detail->removeWidget(editor);
    editor->hide();
    editor->deleteLater();
}

void MainWindow::selectionChanged()
{
    // No list at all means that showInList is changing the selection, and acting on it would turn
    // the half-shown pick into a new one. An empty list is different: the user has cleared the
    // selection, and the pick goes too.
    const std::optional<QList<QUuid>> ids = m_pick->fromList();
    if (!ids)
        return;
    if (ids->size() > 1) {
        // The rows are already selected, so the pick is not shown in the list again, unlike in
        // setPick.
        m_pick->setMany(*ids);
        showDetail();
        refreshActions();
        return;
    }
    setPick(ids->isEmpty() ? std::nullopt : std::optional(ids->constFirst()));
}

void MainWindow::focusList()
{
    m_list->setFocus(Qt::OtherFocusReason);
    // A list without a current row would leave the arrow keys no starting point. NoUpdate makes
    // the first row current without selecting it, so no message gets picked merely by moving the
    // focus.
    if (!m_list->currentIndex().isValid() && m_model->rowCount() > 0)
        m_list->selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
}

void MainWindow::focusEditor()
{
    // An editor may not be there or not be on top, as when a row is activated with several picked;
    // the focus then stays where it is.
    if (!m_editor || m_detail->currentWidget() != m_editor)
        return;
    QWidget* title = m_editor->findChild<QWidget*>(QStringLiteral("titleField"));
    (title ? title : m_editor)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::refreshActions()
{
    const QList<QUuid> ids = picks();
    const QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    // A mixed pick enables both commands: with one paused and one running message, Pause and
    // Resume are each available. A picked message that is gone yields no ids, so all four commands
    // go grey.
    bool anyPaused = false;
    bool anyRunning = false;
    for (const PlannedMessage& m : m_planner.store().messages()) {
        if (!wanted.contains(m.id))
            continue;
        anyPaused = anyPaused || m.paused;
        anyRunning = anyRunning || !m.paused;
    }
    m_actions->duplicate->setEnabled(ids.size() == 1);
    m_actions->pause->setEnabled(anyRunning);
    m_actions->resume->setEnabled(anyPaused);
    m_actions->remove->setEnabled(!ids.isEmpty());
}

void MainWindow::requestFeature()
{
    Desktop* desktop = m_planner.platform().desktop;
    // A platform without a desktop service is treated like a link that did not open.
    if (!desktop || !desktop->openLink(Support::featureRequestURL()))
        return;
    // Without a mail app the link goes nowhere: the user is told where to write instead.
    auto* box = new QMessageBox(QMessageBox::Information, tr("Request a feature"),
                                tr("No app on this computer writes e-mail. To request a feature, "
                                   "write to %1.")
                                    .arg(Support::address()),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("noMailApp"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->open();
}
