#include "app/AppStart.h"

#include "app/CommandLine.h"
#include "app/ListCommand.h"
#include "app/QuillonVantaApp.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/Translations.h"
#include "model/Calendar.h"
#include "plan/TypingPermission.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LogindKeepAwake.h"
#include "platform/SystemClock.h"
#include "store/DataFolder.h"
#include "ui/window/MainWindow.h"

#include <cstdio>
#include <QApplication>

namespace AppStart {

namespace {

// What a Wayland launcher hands the program it starts, so that its window may come forward.
const char* const activationVariable = "XDG_ACTIVATION_TOKEN";

void complain(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

// The exit code when this start must not run a planner: another instance holds the plan (it is
// asked to show its window), or nothing can tell whether one does.
std::optional<int> yieldToRunning(SingleInstance& instance, const QString& folder, bool newMessage)
{
    switch (instance.claim()) {
    case SingleInstance::Claim::run:
        return std::nullopt;
    case SingleInstance::Claim::anotherRuns: {
        const auto request =
            newMessage ? SingleInstance::Request::newMessage : SingleInstance::Request::show;
        if (instance.handOver(request, qEnvironmentVariable(activationVariable)))
            return 0;
        complain(QCoreApplication::translate("AppStart",
                                             "Quillon Vanta is already running with the plan in "
                                             "%1, but it did not answer. Nothing was started.\n")
                     .arg(folder));
        return 1;
    }
    case SingleInstance::Claim::unsure:
        complain(QCoreApplication::translate(
                     "AppStart", "Quillon Vanta did not start: it cannot tell whether it is "
                                 "already running with the plan in %1 (%2), and two running at "
                                 "once could send a message twice.\n")
                     .arg(folder, instance.problem().value_or(QString())));
        return 1;
    }
    return 1;
}

// Where Qt's Wayland plugin reads the token it activates a window with (and then drops it).
void takeActivation(const QString& token)
{
    if (!token.isEmpty())
        qputenv(activationVariable, token.toLatin1());
}

// The starts that print and exit: the help, the version, a mistake, the plan. They need no
// display and no lock, and they print in the user's language.
std::optional<int> printOnly(int argc, char* argv[], const QStringList& given)
{
    const std::optional<ListCommand::Format> list = ListCommand::requested(argc, argv);
    if (!list && !CommandLine::answer(given) && !CommandLine::mistake(given))
        return std::nullopt;
    int count = argc;
    QCoreApplication core(count, argv);
    Translations::install();
    if (const std::optional<QString> answer = CommandLine::answer(given)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A mistyped option must not pass for a plain start that raises the window.
    if (const std::optional<QString> mistake = CommandLine::mistake(given)) {
        complain(QStringLiteral("quillon-vanta: %1\n\n%2").arg(*mistake, CommandLine::usage()));
        return 2;
    }
    // Printing the plan only reads the file.
    return ListCommand::run(*list, DataFolder::resolve(), SystemClock::shared().now(),
                            Calendar::current());
}

} // namespace

int run(int argc, char* argv[], const WindowOpened& opened)
{
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<int> exitCode = printOnly(argc, argv, given))
        return *exitCode;

    std::vector<char*> withClass = CommandLine::withWindowClass(argc, argv);
    int count = int(withClass.size()) - 1;
    QApplication qapp(count, withClass.data());
    Translations::install();
    QApplication::setApplicationName(QStringLiteral("Quillon Vanta"));
    QApplication::setDesktopFileName(QLatin1String(CommandLine::appId));
    const QStringList arguments = CommandLine::withoutWindowClass(QApplication::arguments());
    const bool newMessage = CommandLine::newMessage(arguments);

    // The lock and the store must name one folder, or two planners could share one plan.
    const QString folder = DataFolder::resolve();
    SingleInstance instance(folder);
    if (const std::optional<int> exitCode = yieldToRunning(instance, folder, newMessage))
        return *exitCode;

    // A logout, the service manager or Ctrl+C takes the same orderly quit as File > Quit: the
    // app object below goes, and a send in progress stops and writes what it did.
    QuitSignals quitSignals;

    AtspiAccessibility accessibility;
    LogindKeepAwake keepAwake;
    LinuxDesktop desktop;
    Platform platform;
    platform.clock = &SystemClock::shared();
    platform.accessibility = &accessibility;
    platform.keepAwake = &keepAwake;
    platform.desktop = &desktop;

    QuillonVantaApp app(platform, arguments, folder);
    // A yes the desktop remembered is taken up at once: the sends to come need its session.
    TypingPermission::of(app.planner()).restore();
    desktop.setBringToFront([&app] { app.showWindow(); });
    QObject::connect(&instance, &SingleInstance::showRequested, &app, [&app](const QString& token) {
        takeActivation(token);
        app.showWindow();
    });
    QObject::connect(&instance, &SingleInstance::newMessageRequested, &app,
                     [&app](const QString& token) {
                         takeActivation(token);
                         app.newMessage();
                     });
    // Started at login: the planner runs, the window waits until the app is opened. A new
    // message asked for at the same time still opens it.
    if (arguments.contains(LinuxDesktop::backgroundArgument) && !newMessage)
        return QApplication::exec();
    MainWindow* window = app.openWindow();
    if (newMessage)
        window->add();
    if (opened)
        opened(window);
    return QApplication::exec();
}

} // namespace AppStart
