/*
 * Ties the process together: it creates the planner, opens main windows over it, puts up the tray
 * icon and reports failing saves through the desktop. Windows delete themselves on close, so they
 * are held by guarded pointers that turn null, and whoever reads the list has to skip those. Tray
 * clicks and requests for a new message meet in `frontWindow`, which reuses the newest window or
 * opens one.
 */
#include "ui/QuillonVantaApp.h"

#include "platform/Desktop.h"
#include "scheduler/Planner.h"
#include "ui/MainWindow.h"
#include "ui/PlanFileBanner.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

QuillonVantaApp::QuillonVantaApp(Platform platform, const QStringList& arguments,
                                 std::optional<QString> folder, QObject* parent)
    : QObject(parent), m_arguments(arguments)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    if (platform.desktop)
        platform.desktop->requestNotificationPermission();
    m_planner = std::make_unique<Planner>(platform, std::move(folder));
    connect(&m_planner->store(), &PlanStore::saveProblemChanged, this,
            &QuillonVantaApp::noticeSaveProblem);
    // A problem that arose while the planner was being built came before the connection, so the
    // state is read once by hand.
    noticeSaveProblem();
    setUpTray();
}

void QuillonVantaApp::noticeSaveProblem()
{
    const std::optional<QString>& problem = m_planner->store().saveProblem();
    // One notice for each stretch of failing saves; the banner stays for the whole stretch.
    if (!problem) {
        // Once the problem clears, the next one earns a notice of its own.
        m_saveProblemNoticed = false;
        return;
    }
    Desktop* desktop = m_planner->platform().desktop;
    if (m_saveProblemNoticed || !desktop)
        return;
    m_saveProblemNoticed = true;
    desktop->notify(tr("Changes cannot be saved"), PlanFileBanner::saveProblemText(*problem));
}

// Members, `m_planner` among them, are destroyed after this body has run, so the windows are
// deleted while the planner still exists.
QuillonVantaApp::~QuillonVantaApp()
{
    // Windows observe the planner: they go first.
    for (const QPointer<MainWindow>& window : std::as_const(m_windows))
        delete window.data();
}

MainWindow* QuillonVantaApp::openWindow()
{
    auto* window = new MainWindow(*m_planner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &MainWindow::newWindowRequested, this, &QuillonVantaApp::openWindow);
    // Closed windows leave null pointers behind; clearing them here keeps the list from growing
    // with every open and close.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    window->applyLaunchArguments(m_arguments);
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
    // The list is in order of opening, so its last entry is the newest window, not necessarily the
    // one used last.
    MainWindow* window = open.isEmpty() ? openWindow() : open.constLast();
    window->show();
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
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

void QuillonVantaApp::setUpTray()
{
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    QApplication::setQuitOnLastWindowClosed(!tray);
    if (!tray)
        return;
    m_trayMenu = std::make_unique<QMenu>();
    QAction* open = m_trayMenu->addAction(tr("Open Quillon Vanta"));
    QAction* quit = m_trayMenu->addAction(tr("Quit"));
    connect(open, &QAction::triggered, this, &QuillonVantaApp::showWindow);
    // Queued, so the quit runs from the event loop after the menu has finished handling the click.
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
    m_tray = std::make_unique<QSystemTrayIcon>(Symbols::app());
    m_tray->setToolTip(tr("Quillon Vanta"));
    // The tray icon does not take ownership of the menu. `m_trayMenu` is declared before `m_tray`,
    // so it is destroyed after the icon that points to it.
    m_tray->setContextMenu(m_trayMenu.get());
    connect(m_tray.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // Trigger is the plain click; the click that asks for the context menu must not
                // raise a window as well.
                if (why == QSystemTrayIcon::Trigger)
                    showWindow();
            });
    m_tray->show();
}
