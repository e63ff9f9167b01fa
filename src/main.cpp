#include "model/Calendar.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LogindKeepAwake.h"
#include "platform/SystemClock.h"
#include "store/DataFolder.h"
#include "ui/ListCommand.h"
#include "ui/QuillonVantaApp.h"
#include "ui/ScreenshotHook.h"
#include "ui/SingleInstance.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Printing the plan needs no display and no lock: it only reads the file.
    if (const auto list = ListCommand::requested(argc, argv))
        return ListCommand::run(*list, DataFolder::resolve(), SystemClock::shared().now(),
                                Calendar::current());

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Vanta"));
    QApplication::setDesktopFileName(QStringLiteral("quillon-vanta"));

    // The lock and the store must name one folder, or two planners could share one plan.
    const QString folder = DataFolder::resolve();
    SingleInstance instance(folder);
    if (!instance.claim())
        return instance.handOver() ? 0 : 1;

    AtspiAccessibility accessibility;
    LogindKeepAwake keepAwake;
    LinuxDesktop desktop;
    Platform platform;
    platform.clock = &SystemClock::shared();
    platform.accessibility = &accessibility;
    platform.keepAwake = &keepAwake;
    platform.desktop = &desktop;

    QuillonVantaApp app(platform, QApplication::arguments(), folder);
    desktop.setBringToFront([&app] { app.showWindow(); });
    QObject::connect(&instance, &SingleInstance::showRequested, &app, &QuillonVantaApp::showWindow);
    // Started at login: the planner runs, the window waits until the app is opened.
    if (!QApplication::arguments().contains(LinuxDesktop::backgroundArgument))
        ScreenshotHook::armIfAsked(app.openWindow());
    return QApplication::exec();
}
