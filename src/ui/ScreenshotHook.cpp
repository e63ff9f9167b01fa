/*
 * Saves a picture of the window to the path in QVN_SCREENSHOT and then quits the app, after
 * importing a list if QVN_SCREENSHOT_IMPORT names one; without the first variable it does nothing.
 */
#include "ui/ScreenshotHook.h"

#include "ui/HistoryDialog.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace ScreenshotHook {
namespace {

constexpr int settleMilliseconds = 1500;

QPixmap grab(MainWindow* window)
{
    // An open sheet is a window of its own: take the screen where the main window is.
    if (window->historyDialog() && window->screen())
        return window->screen()->grabWindow(0, window->x(), window->y(), window->width(),
                                            window->height());
    return window->grab();
}

} // namespace

void armIfAsked(MainWindow* window)
{
    const QString output = qEnvironmentVariable("QVN_SCREENSHOT");
    if (output.isEmpty())
        return;
    const QString list = qEnvironmentVariable("QVN_SCREENSHOT_IMPORT");
    if (!list.isEmpty()) {
        // Answers in place of a file dialog, so the import gets its path without anyone choosing
        // it.
        window->setFileChooser([list](QWidget*) { return std::optional<QString>(list); });
        window->importList();
    }
    QPointer<MainWindow> guarded(window);
    // The delay leaves the event loop time to lay out and paint before the grab.
    QTimer::singleShot(settleMilliseconds, window, [guarded, output] {
        if (guarded)
            grab(guarded).save(output, "PNG");
        QApplication::quit();
    });
}

} // namespace ScreenshotHook
