/*
 * Builds a window over the planner's store and keeps three things in step: the picked message's
 * id, the highlighted row and the page on the right. Clicks in the list, commands such as adding
 * or duplicating, and the editor's save and close signals end in setPick, which switches the page
 * and then highlights the row. Changes to the plan copy the store's list, alter the copy and hand
 * it back whole. The pick is an id and not a row, because rows move as the plan, the filter or the
 * time changes.
 */
#include "ui/MainWindow.h"

#include "model/Calendar.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/Editor.h"
#include "ui/EditorRules.h"
#include "ui/HistoryDialog.h"
#include "ui/ImportFlow.h"
#include "ui/MessageDelegate.h"
#include "ui/MessageListModel.h"
#include "ui/PlanFileBanner.h"
#include "ui/QuillonVantaApp.h"
#include "ui/Support.h"
#include "ui/Symbols.h"
#include "ui/TextStyles.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Ten minutes between adding a message and its proposed start, before rounding up to a whole
// minute.
constexpr double addLeadSeconds = 600;

// The list model and now() both take their clock from here, so the list and the times given to new
// messages agree on the current time. A platform without a clock falls back to the shared system
// clock.
Clock& clockOf(const Planner& planner)
{
    Clock* clock = planner.platform().clock;
    return clock ? *clock : SystemClock::shared();
}

// The next whole minute at or after `instant` on the user's calendar.
std::optional<Instant> wholeMinute(Instant instant)
{
    const auto wall = Calendar::current().wallTime(instant);
    if (!wall)
        return std::nullopt;
    if (wall->second == 0 && wall->fraction == 0)
        return instant;
    // At 10:07:20.5 this adds 60 - 20 - 0.5 = 39.5 seconds and lands on 10:08:00. An instant
    // already on the minute has returned above, since this sum would push it a full minute later.
    return instant + (60.0 - wall->second - wall->fraction);
}

} // namespace

// The model comes first because the sidebar's list takes it, then the widgets, and last the
// connections to the store and planner, whose handlers touch those widgets.
MainWindow::MainWindow(Planner& planner, QWidget* parent)
    : QMainWindow(parent), m_planner(planner),
      m_model(new MessageListModel(planner.store(), clockOf(planner), this)),
      m_chooseFile(&ImportFlow::chooseFile)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Quillon Vanta"));
    setWindowIcon(Symbols::app());
    setMinimumSize(minimumWidth, minimumHeight);
    resize(1040, 700);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: palette(midlight); }"));
    splitter->addWidget(buildSidebar());
    m_detail = new QStackedWidget(splitter);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_detail->addWidget(buildEmptyState());
    splitter->addWidget(m_detail);
    // Extra width goes to the detail side when the window grows. The first split is 290 for the
    // sidebar and 1040 - 290 = 750 for the detail, which relies on resize() having run already.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({sidebarDefault, width() - sidebarDefault});
    setCentralWidget(splitter);

    buildToolbar();
    buildMenus();

    // Slots run in the order they were connected, so this has to stay after the model's creation
    // in the initialiser list: selectPick looks rows up in the model and needs it to hold the new
    // plan.
    connect(&planner.store(), &PlanStore::messagesChanged, this, &MainWindow::messagesChanged);
    connect(&planner, &Planner::allowedChanged, this, [this] {
        refreshBanner();
        // The tick: time has moved on, so every key is computed afresh.
        m_model->refresh();
        // The refresh may move the picked message to another row, so the highlight is put back by
        // id.
        selectPick();
    });
    refreshBanner();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildSidebar()
{
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setMinimumWidth(sidebarMinimum);
    sidebar->setAutoFillBackground(true);
    sidebar->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Its visibility belongs to refreshBanner, which runs at the end of the constructor and again
    // on each allowedChanged.
    m_banner = new QFrame(sidebar);
    m_banner->setObjectName(QStringLiteral("permissionBanner"));
    m_banner->setStyleSheet(QStringLiteral("QFrame#permissionBanner { background: "
                                           "palette(window); border-radius: 8px; }"));
    auto* banner = new QVBoxLayout(m_banner);
    banner->setContentsMargins(10, 4 + 6, 10, 4 + 6);
    banner->setSpacing(6);
    auto* needed = new QLabel(tr("Permission needed"), m_banner);
    TextStyles::apply(needed, TextStyles::bold);
    auto* why = new QLabel(tr("To press Send for you, the app needs the Accessibility permission."),
                           m_banner);
    why->setWordWrap(true);
    TextStyles::apply(why, TextStyles::callout);
    // A browser builds a page's accessibility tree only when asked to, even with the bus on.
    auto* browsers = new QLabel(tr("For WhatsApp Web, start Chromium with "
                                   "--force-renderer-accessibility, or restart Firefox after "
                                   "turning this on."),
                                m_banner);
    browsers->setObjectName(QStringLiteral("browserAccessibility"));
    browsers->setWordWrap(true);
    TextStyles::apply(browsers, TextStyles::caption);
    auto* open = new QPushButton(tr("Open the permission"), m_banner);
    open->setObjectName(QStringLiteral("openPermission"));
    banner->addWidget(needed, 0, Qt::AlignLeft);
    banner->addWidget(why);
    banner->addWidget(browsers);
    banner->addWidget(open, 0, Qt::AlignLeft);
    auto* bannerRoom = new QVBoxLayout;
    bannerRoom->setContentsMargins(8, 8, 8, 0);
    bannerRoom->setSpacing(8);
    bannerRoom->addWidget(new PlanFileBanner(m_planner.store(), sidebar));
    bannerRoom->addWidget(m_banner);
    layout->addLayout(bannerRoom);
    connect(open, &QPushButton::clicked, this, [this] {
        // The platform may come without an accessibility service; the button then does nothing.
        if (Accessibility* accessibility = m_planner.platform().accessibility)
            accessibility->requestTrust();
    });

    auto* planned = new QLabel(tr("Planned"), sidebar);
    planned->setObjectName(QStringLiteral("plannedHeader"));
    planned->setFont(TextStyles::bold(TextStyles::caption(planned->font())));
    planned->setForegroundRole(QPalette::PlaceholderText);
    planned->setContentsMargins(16, 10, 16, 4);
    layout->addWidget(planned);

    // Find (Ctrl+F): the list shows only the messages that contain what is typed.
    auto* find = new QLineEdit(sidebar);
    find->setObjectName(QStringLiteral("findField"));
    find->setPlaceholderText(tr("Find"));
    find->setClearButtonEnabled(true);
    auto* findRoom = new QHBoxLayout;
    findRoom->setContentsMargins(12, 0, 12, 4);
    findRoom->addWidget(find);
    layout->addLayout(findRoom);
    // The action is owned by the field but added to the window. A shortcut works through the
    // widget its action was added to, and the window context lets it fire wherever the focus is in
    // this window.
    auto* findAction = new QAction(find);
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WindowShortcut);
    addAction(findAction);
    connect(findAction, &QAction::triggered, find, [find] {
        find->setFocus(Qt::ShortcutFocusReason);
        find->selectAll();
    });
    // selectPick highlights the pick's row in the filtered list, or clears the highlight when the
    // message has no row there. It changes neither m_pick nor the page on the right.
    connect(find, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setFilter(text);
        selectPick();
    });

    m_list = new QListView(sidebar);
    m_list->setObjectName(QStringLiteral("messageList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new MessageDelegate(m_list));
    // One measured size serves all rows, which holds because MessageDelegate::sizeHint depends on
    // the font and not on the index.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list, 1);
    // setModel gives the view a new selection model, so this connection must follow it; made
    // earlier, it would miss the one in use.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::selectionChanged);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListView::customContextMenuRequested, this, &MainWindow::rowMenu);
    auto* duplicateAction = new QAction(this);
    duplicateAction->setObjectName(QStringLiteral("duplicateAction"));
    duplicateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    duplicateAction->setShortcutContext(Qt::WindowShortcut);
    // This action sits in no menu, so adding it to the window is what makes Ctrl+D work.
    addAction(duplicateAction);
    connect(duplicateAction, &QAction::triggered, this, [this] {
        if (picked())
            duplicate(*m_pick);
    });
    return sidebar;
}

QWidget* MainWindow::buildEmptyState()
{
    m_emptyState = new QWidget(this);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(m_emptyState);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(10);
    auto* heading = new QLabel(tr("Write it now. It goes out on time."), m_emptyState);
    heading->setObjectName(QStringLiteral("emptyTitle"));
    TextStyles::apply(heading, TextStyles::title2);
    auto* body = new QLabel(tr("Press + to plan a message, or import a list of names, "
                               "numbers and dates."),
                            m_emptyState);
    body->setObjectName(QStringLiteral("emptyBody"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    m_note = new QLabel(m_emptyState);
    m_note->setObjectName(QStringLiteral("importNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignHCenter);
    TextStyles::apply(m_note, TextStyles::callout);
    // Hidden until importList has a text for it. The label lives on the empty page, so it is seen
    // while no message is open, and it keeps its text for the next time that page shows.
    m_note->hide();
    layout->addStretch(1);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(body);
    layout->addWidget(m_note);
    layout->addStretch(1);
    return m_emptyState;
}

void MainWindow::buildToolbar()
{
    QToolBar* toolbar = addToolBar(tr("Toolbar"));
    // openEditor and closeEditor find the toolbar by this name, so a change here has to be made
    // there too.
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setIconSize(QSize(18, 18));

    QAction* add = toolbar->addAction(Symbols::themed(QStringLiteral("list-add"), Symbols::plus()),
                                      tr("New message"));
    add->setObjectName(QStringLiteral("newMessageAction"));
    QAction* import = toolbar->addAction(
        Symbols::themed(QStringLiteral("document-import"), Symbols::importList()),
        tr("Import a list"));
    import->setObjectName(QStringLiteral("importAction"));
    QAction* history = toolbar->addAction(
        Symbols::themed(QStringLiteral("document-open-recent"), Symbols::clock()), tr("History"));
    history->setObjectName(QStringLiteral("historyAction"));

    // The editor's Save goes to the far end, where a confirming action belongs.
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbarSpacer = toolbar->addWidget(spacer);

    connect(add, &QAction::triggered, this, &MainWindow::add);
    connect(import, &QAction::triggered, this, &MainWindow::importList);
    connect(history, &QAction::triggered, this, [this] { setShowLog(true); });
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newWindow = file->addAction(tr("New Window"));
    newWindow->setShortcut(QKeySequence::New);
    // The window passes the request on as a signal and creates no second window itself.
    connect(newWindow, &QAction::triggered, this, &MainWindow::newWindowRequested);
    QAction* close = file->addAction(tr("Close Window"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    file->addSeparator();
    file->addAction(QuillonVantaApp::startAtLoginAction(m_planner.platform().desktop, file));
    file->addSeparator();
    QAction* quit = file->addAction(tr("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    // Queued, so that quitting starts from the event loop, after the menu has finished handling
    // the click.
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* request = help->addAction(tr("Request a feature"));
    request->setObjectName(QStringLiteral("requestFeatureAction"));
    connect(request, &QAction::triggered, this, &MainWindow::requestFeature);
}

Instant MainWindow::now() const
{
    return clockOf(m_planner).now();
}

// The draft goes into the store at once, before the user has saved anything, and is paused so that
// it cannot go out half written.
void MainWindow::add()
{
    const Instant now = this->now();
    Recipient recipient;
    PlannedMessage message;
    message.title = tr("New message");
    message.channel = Channel::whatsapp;
    message.recipients = {recipient};
    // At 10:07:20 the lead gives 10:17:20, which is rounded up to 10:18:00. When the calendar has
    // no wall time for that instant, the start is plain now, without the lead.
    message.start = wholeMinute(now + addLeadSeconds).value_or(now);
    message.rule = Repeat::never();
    message.paused = true;

    QList<PlannedMessage> messages = m_planner.store().messages();
    messages.append(message);
    m_planner.store().setMessages(std::move(messages));
    // Marked before setPick, because openEditor reads m_newIds when it binds the editor.
    m_newIds.insert(message.id);
    setPick(message.id);
    // A message without a row, for instance one the find text leaves out, gives a negative row and
    // nothing scrolls.
    if (const int row = m_model->rowOf(message.id); row >= 0)
        m_list->scrollTo(m_model->index(row));
}

void MainWindow::importList()
{
    const std::optional<QString> path = m_chooseFile(this);
    if (!path)
        return;
    const std::optional<QString> note =
        ImportFlow::importFile(*path, m_planner.store(), now(), this);
    if (!note)
        return;
    m_importNote = *note;
    m_note->setText(m_importNote);
    m_note->setVisible(!m_importNote.isEmpty());
    // The note is on the empty page, so the pick is cleared to bring that page up; an open editor
    // would cover it.
    setPick(std::nullopt);
}

// A window has at most one history sheet, tracked by m_history, so asking for it twice leaves the
// first one open.
void MainWindow::setShowLog(bool show)
{
    if (!show) {
        if (m_history)
            m_history->close();
        return;
    }
    if (m_history)
        return;
    m_history = new HistoryDialog(m_planner.store(), this);
    m_history->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and the dialog deletes itself on closing, so the pointer is cleared
    // here. Without that it would dangle, and a later request would find it set and show nothing.
    connect(m_history, &QDialog::finished, this, [this] { m_history = nullptr; });
    m_history->open();
}

// The order of the checks decides, not the order typed: with both -selectFirst and -select given,
// the title has the last word.
void MainWindow::applyLaunchArguments(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("-selectFirst"))) {
        setPick(m_model->idAt(0));
    }
    const qsizetype select = arguments.indexOf(QStringLiteral("-select"));
    // A trailing -select with no title after it is ignored. Titles must match exactly, the first
    // match in the store's order wins, and an unknown title clears the pick.
    if (select >= 0 && select + 1 < arguments.size()) {
        const QString& title = arguments[select + 1];
        const auto& messages = m_planner.store().messages();
        const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                        [&](const PlannedMessage& m) { return m.title == title; });
        setPick(found == messages.cend() ? std::nullopt : std::optional<QUuid>(found->id));
    }
    if (arguments.contains(QStringLiteral("-showLog")))
        setShowLog(true);
    if (m_pick) {
        if (const int row = m_model->rowOf(*m_pick); row >= 0)
            m_list->scrollTo(m_model->index(row));
    }
}

// m_pick is assigned only here. The page is switched first and the row highlighted second;
// selectPick raises m_selecting meanwhile, so the highlight does not come back through
// selectionChanged as another pick.
void MainWindow::setPick(std::optional<QUuid> id)
{
    m_pick = id;
    if (id)
        m_model->acknowledge(*id);
    showDetail();
    selectPick();
}

void MainWindow::duplicate(const QUuid& id)
{
    QList<PlannedMessage> messages = m_planner.store().messages();
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [&](const PlannedMessage& m) { return m.id == id; });
    if (found == messages.cend())
        return;
    PlannedMessage copy = *found;
    // Lookups in this window go by id, so a copy that kept the original's id would be paused and
    // deleted together with it.
    copy.id = QUuid::createUuid();
    copy.title = tr("%1 (copy)").arg(copy.title);
    copy.lastSent.reset();
    // The copy keeps the original's start and repeat rule; left running, both could go out at the
    // same time.
    copy.paused = true;
    messages.append(copy);
    m_planner.store().setMessages(std::move(messages));
    setPick(copy.id);
}

void MainWindow::setPaused(const QUuid& id, bool paused)
{
    QList<PlannedMessage> messages = m_planner.store().messages();
    for (PlannedMessage& m : messages) {
        if (m.id == id)
            m.paused = paused;
    }
    m_planner.store().setMessages(std::move(messages));
}

void MainWindow::rowMenu(const QPoint& at)
{
    // A click below the last row gives an invalid index, whose row is -1. When the model has no id
    // for the row, no menu opens.
    const std::optional<QUuid> id = m_model->idAt(m_list->indexAt(at).row());
    if (!id)
        return;
    setPick(id);
    // A copy taken before the menu opens. Both the Pause or Resume label and the value that is set
    // come from it, so the entry does what it says even if the plan changes while the menu is up.
    const PlannedMessage message = m_model->messageAt(m_model->rowOf(*id));
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("rowMenu"));
    menu.addAction(tr("Duplicate"), this, [this, id] { duplicate(*id); });
    menu.addAction(message.paused ? tr("Resume") : tr("Pause"), this,
                   [this, id, paused = message.paused] { setPaused(*id, !paused); });
    QAction* send =
        menu.addAction(tr("Send now"), this, [this, message] { m_planner.send(message, now()); });
    send->setEnabled(EditorRules::canSend(message, m_planner.busy()));
    menu.addSeparator();
    menu.addAction(tr("Delete"), this, [this, id] { remove(*id); });
    // The view reports the position in its viewport's coordinates, so the viewport does the
    // mapping. exec() returns once the menu is closed, which keeps the menu on the stack alive for
    // as long as it is needed.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

// The id leaves m_newIds as well, so the set keeps no entry for a message deleted here. The pick
// is cleared whichever message it was.
void MainWindow::remove(const QUuid& id)
{
    m_newIds.remove(id);
    QList<PlannedMessage> messages = m_planner.store().messages();
    messages.removeIf([&](const PlannedMessage& m) { return m.id == id; });
    m_planner.store().setMessages(std::move(messages));
    setPick(std::nullopt);
}

// From now on the message counts as an ordinary one: picked again, it is bound without the new
// flag. The window then returns to the empty page.
void MainWindow::saved(const QUuid& id)
{
    m_newIds.remove(id);
    setPick(std::nullopt);
}

// Covers a picked message that left the plan some other way, such as a deletion in a second
// window: its editor is closed here. While the message still exists the page is left alone, so the
// open editor is not bound again on each change.
void MainWindow::messagesChanged()
{
    // The model has re-sorted already (it was connected first); the editor refreshes itself.
    if (!picked() && m_editor)
        showDetail();
    selectPick();
}

// m_pick can hold the id of a message that is gone, so the store is searched each time. A true
// result also means m_pick has a value, which the callers that dereference it rely on.
bool MainWindow::picked() const
{
    const auto& messages = m_planner.store().messages();
    return m_pick && std::any_of(messages.cbegin(), messages.cend(),
                                 [this](const PlannedMessage& m) { return m.id == *m_pick; });
}

void MainWindow::showDetail()
{
    if (!picked()) {
        closeEditor();
        m_detail->setCurrentWidget(m_emptyState);
        return;
    }
    openEditor(*m_pick);
}

// One editor serves successive picks: the first pick builds it and later ones bind it to another
// id, until closeEditor drops it.
void MainWindow::openEditor(const QUuid& id)
{
    if (!m_editor) {
        m_editor = new Editor(m_planner, m_detail);
        m_detail->addWidget(m_editor);
        QToolBar* toolbar = findChild<QToolBar*>(QStringLiteral("toolbar"));
        // A null position appends the action, which puts Save behind the expanding spacer. The
        // toolbar makes the button on insertion, so widgetForAction can find it only after this
        // line.
        toolbar->insertAction(nullptr, m_editor->saveAction());
        QWidget* save = toolbar->widgetForAction(m_editor->saveAction());
        save->setObjectName(QStringLiteral("toolbarSaveButton"));
        save->setStyleSheet(TextStyles::prominent(QStringLiteral("QToolButton")));
        connect(m_editor, &Editor::removeRequested, this,
                [this] { remove(m_editor->messageId()); });
        connect(m_editor, &Editor::saved, this, &MainWindow::saved);
        connect(m_editor, &Editor::closeRequested, this, [this] {
            setPick(std::nullopt);
            m_list->setFocus();
        });
    }
    // The flag says whether this window created the message and has not yet seen it saved.
    m_editor->bind(id, m_newIds.contains(id));
    m_detail->setCurrentWidget(m_editor);
}

void MainWindow::closeEditor()
{
    if (!m_editor)
        return;
    // The editor may be inside its own button's click: it goes once that is over. Its view
    // state goes with it, so the next message opens afresh.
    Editor* editor = std::exchange(m_editor, nullptr);
    // m_editor is already null, and the handlers connected in openEditor use it, so the editor's
    // signals to this window are cut before anything else happens to it.
    editor->disconnect(this);
    if (QToolBar* toolbar = findChild<QToolBar*>(QStringLiteral("toolbar")))
        toolbar->removeAction(editor->saveAction());
    // removeWidget takes the page out of the stack without deleting it, so hiding and deleting it
    // remain to be done.
    m_detail->removeWidget(editor);
    editor->hide();
    editor->deleteLater();
}

// selectionChanged runs inside the calls below. Without m_selecting it would take a highlight
// cleared by the filter for the user dropping the pick, and close the editor.
void MainWindow::selectPick()
{
    m_selecting = true;
    const int row = m_pick ? m_model->rowOf(*m_pick) : -1;
    QItemSelectionModel* selection = m_list->selectionModel();
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex index = m_model->index(row);
        // Qt tracks the current and the selected row separately, so both have to match before the
        // call can be skipped.
        if (!selection->isSelected(index) || selection->currentIndex() != index)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    m_selecting = false;
}

// What remains after the guard is a change made in the list itself. An empty selection clears the
// pick; otherwise the row is turned into an id, which still fits after the rows are sorted again.
void MainWindow::selectionChanged()
{
    if (m_selecting)
        return;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    setPick(rows.isEmpty() ? std::nullopt : m_model->idAt(rows.constFirst().row()));
}

void MainWindow::refreshBanner()
{
    m_banner->setVisible(!m_planner.allowed());
}

void MainWindow::requestFeature()
{
    // On a platform without a desktop service the command does nothing.
    if (Desktop* desktop = m_planner.platform().desktop)
        desktop->openLink(Support::featureRequestURL());
}
