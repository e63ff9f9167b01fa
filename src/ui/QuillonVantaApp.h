#pragma once

#include "platform/Platform.h"

#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class MainWindow;
class Planner;
class QMenu;
class QSystemTrayIcon;

// The application: one planner for the life of the process and any number of windows over it.
// Where the desktop has a system tray, closing the last window leaves the planner running in the
// tray, since messages go out only while the app runs; without a tray, closing it quits.
class QuillonVantaApp : public QObject {
    Q_OBJECT

public:
    // Asks for notification permission, then creates the planner, which loads the plan and
    // starts its timer. `arguments` are applied to every window that opens.
    QuillonVantaApp(Platform platform, const QStringList& arguments,
                    std::optional<QString> folder = std::nullopt, QObject* parent = nullptr);
    ~QuillonVantaApp() override;

    Planner& planner() { return *m_planner; }

    // A new window, shown, with the launch arguments applied.
    MainWindow* openWindow();
    // Brings a window forward, opening one when none is left (the tray, a second start).
    void showWindow();
    // The same, on a new message (the desktop entry's action).
    void newMessage();
    QList<MainWindow*> windows() const;

private:
    MainWindow* frontWindow();
    void setUpTray();
    // Posts one notice when saves begin to fail.
    void noticeSaveProblem();

    QStringList m_arguments;
    std::unique_ptr<Planner> m_planner;
    QList<QPointer<MainWindow>> m_windows;
    std::unique_ptr<QMenu> m_trayMenu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    bool m_saveProblemNoticed = false;
};
