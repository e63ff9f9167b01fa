/*
 * Creates the window's commands once and shares each action between the menus, the toolbar and the
 * window, so its text, key and enabled state agree everywhere. The constructor makes the actions
 * first, then buildToolbar() and buildMenus() place them, and last refreshUndo() sets Undo and
 * Redo from the undo history. What most commands do is left to whoever connects to their triggered
 * signal. bindToList() must be called for the Delete and Select All keys to work in the list.
 */
#include "ui/window/WindowActions.h"

#include "plan/PlanUndo.h"
#include "ui/style/Symbols.h"
#include "ui/window/StartAtLoginAction.h"
#include "ui/window/TypingAction.h"
#include "whatsapp/WebAccount.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

// The window is the parent of this object and, through make(), of the actions, so all of them go
// with it. The undo history is only referenced and must outlive this object.
WindowActions::WindowActions(QMainWindow* window, PlanUndo& undo, Desktop* desktop,
                             TypingPermission* typing)
    : QObject(window), m_undo(undo)
{
    newMessage = make(QStringLiteral("newMessageAction"), tr("New message"));
    newMessage->setIcon(Symbols::themed(QStringLiteral("list-add"), Symbols::plus()));
    newMessage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newWindow = make(QStringLiteral("newWindowAction"), tr("New Window"));
    newWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    importList = make(QStringLiteral("importAction"), tr("Import a list"));
    importList->setIcon(Symbols::themed(QStringLiteral("document-import"), Symbols::importList()));
    importList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    history = make(QStringLiteral("historyAction"), tr("History"));
    history->setIcon(Symbols::themed(QStringLiteral("document-open-recent"), Symbols::clock()));
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // setShortcuts() with a standard key takes all the keys the platform binds to it, not just the
    // first.
    closeWindow = make(QStringLiteral("closeWindowAction"), tr("Close Window"));
    closeWindow->setShortcuts(QKeySequence::Close);
    // Some platform themes bind no key to the standard Quit.
    quit = make(QStringLiteral("quitAction"), tr("Quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // The parameter `undo` hides the member of the same name here, hence `this->`.
    this->undo = make(QStringLiteral("undoAction"), tr("Undo"));
    this->undo->setShortcuts(QKeySequence::Undo);
    redo = make(QStringLiteral("redoAction"), tr("Redo"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Ctrl+Shift+Z has to be first, since the first key is the one menus show. Removing it before
    // prepending avoids a duplicate: Ctrl+Y, Ctrl+Shift+Z becomes Ctrl+Shift+Z, Ctrl+Y. Where the
    // platform does not bind it, it is simply added.
    redoKeys.removeAll(shiftZ);
    redoKeys.prepend(shiftZ);
    redo->setShortcuts(redoKeys);

    duplicate = make(QStringLiteral("duplicateAction"), tr("Duplicate"));
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    pause = make(QStringLiteral("pauseAction"), tr("Pause"));
    resume = make(QStringLiteral("resumeAction"), tr("Resume"));
    remove = make(QStringLiteral("deleteAction"), tr("Delete"));
    remove->setShortcut(QKeySequence::Delete);
    // With this context the key acts only while a widget holding the action has focus. With a
    // window-wide key, Delete in a text field could remove messages instead of a letter.
    remove->setShortcutContext(Qt::WidgetShortcut);
    selectAll = make(QStringLiteral("selectAllAction"), tr("Select All"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    // Select All is limited in the same way, so in a text field the key still selects the text.
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    find = make(QStringLiteral("findAction"), tr("Find"));
    find->setShortcut(QKeySequence::Find);
    requestFeature = make(QStringLiteral("requestFeatureAction"), tr("Request a feature"));
    webIsBusiness =
        make(QStringLiteral("webIsBusinessAction"), tr("My WhatsApp Web Is the Business Account"));
    webIsBusiness->setCheckable(true);
    // The tick is set before the connection is made, so reading the setting does not write it
    // back.
    webIsBusiness->setChecked(WebAccount::isBusiness());
    connect(webIsBusiness, &QAction::toggled, this, &WebAccount::setBusiness);

    // Both builders use the action members, which are null until the lines above have run.
    buildToolbar(window);
    buildMenus(window, desktop, typing);
    connect(&m_undo, &PlanUndo::changed, this, &WindowActions::refreshUndo);
    refreshUndo();
}

// parent() is the window given to the constructor. The object name is not translated, so code can
// look an action up by it in any language.
QAction* WindowActions::make(const QString& name, const QString& text)
{
    auto* action = new QAction(text, parent());
    action->setObjectName(name);
    return action;
}

// Adding an action to a widget gives that widget its key; for these two, whose context is the
// widget itself, this is what makes the list answer them.
void WindowActions::bindToList(QWidget* list)
{
    list->addAction(remove);
    list->addAction(selectAll);
}

// Uses the first key only and writes it the platform's way, for example "New message (Ctrl+N)". An
// action without a key gives its bare text.
QString WindowActions::withKey(const QAction* action)
{
    const QKeySequence key = action->shortcut();
    if (key.isEmpty())
        return action->text();
    return tr("%1 (%2)").arg(action->text(), key.toString(QKeySequence::NativeText));
}

void WindowActions::buildToolbar(QMainWindow* window)
{
    QToolBar* toolbar = window->addToolBar(tr("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setIconSize(QSize(18, 18));
    for (QAction* action : {newMessage, importList, history}) {
        toolbar->addAction(action);
        // The tooltip is worked out once, so the action's key must already be set and a later
        // change of key would not show.
        action->setToolTip(withKey(action));
    }
    // The editor's Save goes to the far end, where a confirming action belongs.
    auto* spacer = new QWidget(toolbar);
    // The expanding width takes the free room, so whatever is added to the toolbar after it lands
    // at the far end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
}

// An action with a window-wide key must also be in the window's own list at the end, or its key
// stops while the menu bar is hidden. Delete and Select All are left out there because their keys
// belong to the list; Pause, Resume and the feature request have no key.
void WindowActions::buildMenus(QMainWindow* window, Desktop* desktop, TypingPermission* typing)
{
    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->addMenu(tr("&File"));
    file->addActions({newMessage, newWindow, importList, history});
    file->addSeparator();
    file->addAction(closeWindow);
    file->addSeparator();
    // The menu has to be the parent: make() looks for a QMenu there to read the tick again before
    // each showing.
    file->addAction(StartAtLoginAction::make(desktop, file));
    file->addSeparator();
    file->addAction(quit);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addActions({this->undo, redo});
    edit->addSeparator();
    edit->addActions({duplicate, pause, resume, remove});
    edit->addSeparator();
    edit->addActions({selectAll, find});

    // Another window may have changed the setting since.
    QMenu* whatsApp = bar->addMenu(tr("&WhatsApp"));
    whatsApp->setObjectName(QStringLiteral("whatsAppMenu"));
    whatsApp->addAction(webIsBusiness);
    // Without a permission object the menu holds just the Business account entry.
    if (typing)
        TypingAction::addTo(whatsApp, *typing);
    connect(whatsApp, &QMenu::aboutToShow, webIsBusiness,
            [this] { webIsBusiness->setChecked(WebAccount::isBusiness()); });

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(requestFeature);

    // Menu-only keys work while the menu bar is hidden too.
    window->addActions({newMessage, newWindow, importList, history, closeWindow, quit, this->undo,
                        redo, duplicate, find});
}

// The step's name is put into the text, so a step called "Delete" gives "Undo Delete". With
// nothing to undo or redo, the entry is disabled and goes back to the plain word, so no old name
// lingers.
void WindowActions::refreshUndo()
{
    undo->setEnabled(m_undo.canUndo());
    undo->setText(m_undo.canUndo() ? tr("Undo %1").arg(m_undo.undoName()) : tr("Undo"));
    redo->setEnabled(m_undo.canRedo());
    redo->setText(m_undo.canRedo() ? tr("Redo %1").arg(m_undo.redoName()) : tr("Redo"));
}
