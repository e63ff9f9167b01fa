#include "app/QuillonVantaApp.h"

#include "model/Calendar.h"
#include "model/DisplayText.h"
#include "plan/Attention.h"
#include "plan/MessageOrder.h"
#include "plan/PlanUndo.h"
#include "platform/Desktop.h"
#include "platform/PlatformWords.h"
#include "platform/SystemClock.h"
#include "scheduler/HandOver.h"
#include "scheduler/Planner.h"
#include "ui/style/Symbols.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PlanFileBanner.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <utility>

QuillonVantaApp::QuillonVantaApp(Platform platform, const QStringList& arguments,
                                 std::optional<QString> folder, QObject* parent)
    : QObject(parent), m_arguments(arguments)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    if (platform.desktop)
        platform.desktop->requestNotificationPermission();
    m_planner = std::make_unique<Planner>(platform, std::move(folder));
    m_undo = std::make_unique<PlanUndo>(m_planner->store());
    m_attention = std::make_unique<Attention>(m_planner->store());
    connect(&m_planner->store(), &PlanStore::saveProblemChanged, this,
            &QuillonVantaApp::noticeSaveProblem);
    noticeSaveProblem();
    m_logSeen = m_planner->store().log().size();
    connect(&m_planner->store(), &PlanStore::logChanged, this, &QuillonVantaApp::collectFailures);
    connect(m_planner.get(), &Planner::busyChanged, this, &QuillonVantaApp::scheduleFailureNotices);
    setUpTray();
}

namespace {

bool isMissed(const LogEntry& entry)
{
    return PlatformWords::isMissed(entry.note);
}

// A failure that the notice of the moment already told (a hand-over), or that is no failure of a
// send (the clock found set back): no second notice.
bool toldElsewhere(const LogEntry& entry)
{
    return HandOver::isFailure(entry.note) || Planner::isClockAhead(entry.note);
}

} // namespace

void QuillonVantaApp::collectFailures()
{
    const QList<LogEntry>& log = m_planner->store().log();
    // A log that shrank was replaced whole (another plan file): nothing in it is new.
    const qsizetype from = log.size() < m_logSeen ? log.size() : m_logSeen;
    m_logSeen = log.size();
    for (qsizetype at = from; at < log.size(); ++at) {
        // A message WhatsApp holds is no failure: told as one, it would invite a second send.
        if (!log[at].ok && !log[at].waiting && !toldElsewhere(log[at]))
            m_failures.append(log[at]);
    }
    scheduleFailureNotices();
}

void QuillonVantaApp::scheduleFailureNotices()
{
    // A send to several people writes one recipient at a time; it is told once, at its end.
    if (m_failures.isEmpty() || m_noticesQueued || m_planner->busy())
        return;
    m_noticesQueued = true;
    QMetaObject::invokeMethod(this, &QuillonVantaApp::postFailureNotices, Qt::QueuedConnection);
}

void QuillonVantaApp::postFailureNotices()
{
    m_noticesQueued = false;
    const QList<LogEntry> failures = std::exchange(m_failures, {});
    Desktop* desktop = m_planner->platform().desktop;
    if (!desktop)
        return;
    const auto tell = [this, desktop](const LogEntry& entry) {
        desktop->notifyWithAction(tr("Not sent: %1").arg(entry.title), entry.note, tr("Show"),
                                  [this, title = entry.title] { showMessage(title); });
    };
    QList<LogEntry> missed;
    QStringList told;
    for (const LogEntry& entry : failures) {
        if (isMissed(entry)) {
            missed.append(entry);
            continue;
        }
        // A send to several people that failed for each is one notice, with the first reason.
        if (told.contains(entry.title))
            continue;
        told.append(entry.title);
        tell(entry);
    }
    if (missed.size() == 1) {
        tell(missed.constFirst());
    } else if (missed.size() > 1) {
        desktop->notifyWithAction(tr("Quillon Vanta"), PlatformWords::missedMany(missed.size()),
                                  tr("Show history"), [this] {
                                      showWindow();
                                      windows().constLast()->setShowLog(true);
                                  });
    }
}

void QuillonVantaApp::showMessage(const QString& title)
{
    showWindow();
    MainWindow* window = windows().constLast();
    for (const PlannedMessage& message : m_planner->store().messages()) {
        if (message.title == title) {
            window->setPick(message.id);
            return;
        }
    }
    window->setShowLog(true);
}

void QuillonVantaApp::noticeSaveProblem()
{
    const std::optional<QString>& problem = m_planner->store().saveProblem();
    // One notice for each stretch of failing saves; the banner stays for the whole stretch.
    if (!problem) {
        m_saveProblemNoticed = false;
        return;
    }
    Desktop* desktop = m_planner->platform().desktop;
    if (m_saveProblemNoticed || !desktop)
        return;
    m_saveProblemNoticed = true;
    desktop->notify(tr("Changes cannot be saved"), PlanFileBanner::saveProblemText(*problem));
}

QuillonVantaApp::~QuillonVantaApp()
{
    // Windows observe the planner: they go first.
    for (const QPointer<MainWindow>& window : std::as_const(m_windows))
        delete window.data();
    // A send still running stops here, and its entries reach this object while all of it is
    // still alive.
    m_planner->stop();
}

MainWindow* QuillonVantaApp::openWindow()
{
    auto* window = new MainWindow(*m_planner, m_undo.get(), m_attention.get());
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &MainWindow::newWindowRequested, this, &QuillonVantaApp::openWindow);
    // Queued: the window is gone from the list only once it is destroyed.
    connect(window, &QObject::destroyed, this, &QuillonVantaApp::lastWindowClosed,
            Qt::QueuedConnection);
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    // The arguments belong to the launch that gave them: a window opened later starts plain.
    window->applyLaunchArguments(std::exchange(m_arguments, {}));
    return window;
}

void QuillonVantaApp::showWindow()
{
    frontWindow();
}

void QuillonVantaApp::newMessage()
{
    frontWindow()->add();
}

MainWindow* QuillonVantaApp::frontWindow()
{
    const QList<MainWindow*> open = windows();
    MainWindow* window = open.isEmpty() ? openWindow() : open.constLast();
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

QList<MainWindow*> QuillonVantaApp::windows() const
{
    QList<MainWindow*> open;
    for (const QPointer<MainWindow>& window : m_windows) {
        if (window)
            open.append(window.data());
    }
    return open;
}

void QuillonVantaApp::lastWindowClosed()
{
    Desktop* desktop = m_planner->platform().desktop;
    if (!windows().isEmpty() || m_closeNoticed || !desktop)
        return;
    m_closeNoticed = true;
    const QString title = tr("Quillon Vanta is still running");
    if (m_tray) {
        desktop->notify(title, tr("Planned messages go out only while it runs. Its icon in the "
                                  "system tray opens it again; to stop it, choose Quit in its "
                                  "File menu."));
        return;
    }
    // Without a tray nothing else on screen shows that it runs: the notice is the way back.
    desktop->notifyWithActions(
        title,
        tr("Planned messages go out only while it runs. Open brings its window back; Quit stops "
           "it."),
        {{tr("Open"), [this] { showWindow(); }},
         {tr("Quit"),
          [] { QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection); }}});
}

void QuillonVantaApp::setUpTray()
{
    // Closing the last window never quits: the planner must keep running.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayMenu = std::make_unique<QMenu>();
    QAction* open = m_trayMenu->addAction(tr("Open Quillon Vanta"));
    QAction* quit = m_trayMenu->addAction(tr("Quit"));
    connect(open, &QAction::triggered, this, &QuillonVantaApp::showWindow);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
    m_tray = std::make_unique<QSystemTrayIcon>(Symbols::app());
    m_tray->setContextMenu(m_trayMenu.get());
    refreshTray();
    connect(&m_planner->store(), &PlanStore::messagesChanged, this, &QuillonVantaApp::refreshTray);
    connect(&m_planner->store(), &PlanStore::logChanged, this, &QuillonVantaApp::refreshTray);
    connect(m_attention.get(), &Attention::changed, this, &QuillonVantaApp::refreshTray);
    connect(m_tray.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger)
                    showWindow();
            });
    m_tray->show();
}

bool QuillonVantaApp::needsAttention() const
{
    return m_attention->any(m_planner->store().messages());
}

QString QuillonVantaApp::trayToolTip() const
{
    const Clock* clock = m_planner->platform().clock;
    const Instant now = (clock ? *clock : SystemClock::shared()).now();
    const Calendar calendar = Calendar::current();
    const QList<PlannedMessage>& messages = m_planner->store().messages();
    const std::vector<MessageOrder::Key> keys = m_trayKeys.keys(messages, now, calendar);
    std::optional<std::pair<Instant, qsizetype>> next;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const MessageOrder::Key& at = keys[size_t(i)];
        if (!messages[i].paused && at && (!next || *at < next->first))
            next = std::pair{*at, i};
    }
    QString tip = tr("Quillon Vanta");
    tip += next ? tr("\nNext: %1, %2")
                      .arg(MessageOrder::title(messages[next->second]),
                           DisplayText::shortForm(next->first, calendar))
                : tr("\nNothing planned");
    if (needsAttention())
        tip += tr("\nA message was not sent: see the history");
    return tip;
}

void QuillonVantaApp::refreshTray()
{
    if (!m_tray)
        return;
    const bool attention = needsAttention();
    if (attention != m_trayMarked || m_tray->icon().isNull()) {
        m_trayMarked = attention;
        m_tray->setIcon(attention ? Symbols::appNeedsAttention() : Symbols::app());
    }
    m_tray->setToolTip(trayToolTip());
}
