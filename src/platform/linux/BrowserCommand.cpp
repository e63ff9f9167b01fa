#include "platform/linux/BrowserCommand.h"

#include "platform/linux/BrowserPackaging.h"

#include <algorithm>
#include <fstream>

namespace BrowserCommand {

namespace {

// The options that choose the profile: Chromium's take their value after "=", Firefox's either
// way. A Chromium run as root without its sandbox ends at once unless told so again.
const QStringList joinedOptions = {QStringLiteral("--user-data-dir="),
                                   QStringLiteral("--profile-directory="),
                                   QStringLiteral("--profile="), QStringLiteral("-profile=")};
const QStringList plainOptions = {QStringLiteral("--no-sandbox")};
const QStringList separateOptions = {QStringLiteral("-profile"), QStringLiteral("--profile"),
                                     QStringLiteral("-P")};

} // namespace

QStringList forLink(const QString& program, const QStringList& commandLine, const QUrl& link)
{
    return forLauncher({program}, commandLine, link);
}

QStringList forLauncher(const QStringList& launcher, const QStringList& commandLine,
                        const QUrl& link)
{
    QStringList command = launcher;
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString& argument = commandLine[i];
        if (std::any_of(joinedOptions.begin(), joinedOptions.end(),
                        [&](const QString& option) { return argument.startsWith(option); })) {
            command << argument;
        } else if (plainOptions.contains(argument)) {
            command << argument;
        } else if (separateOptions.contains(argument) && i + 1 < commandLine.size()) {
            command << argument << commandLine[i + 1];
            ++i;
        }
    }
    command << link.toString(QUrl::FullyEncoded);
    return command;
}

std::optional<QStringList> forProcess(qint32 pid, const QUrl& link)
{
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QStringList launcher = BrowserPackaging::launcherOf(pid);
    // /proc's files report no size, so they are read to their end rather than by their size.
    std::ifstream cmdline((proc + QStringLiteral("cmdline")).toStdString(), std::ios::binary);
    if (launcher.isEmpty() || !cmdline)
        return std::nullopt;
    QStringList arguments;
    for (std::string argument; std::getline(cmdline, argument, '\0');)
        arguments << QString::fromLocal8Bit(argument.data(), qsizetype(argument.size()));
    // Chromium rewrites its process title into one line with spaces between the arguments.
    if (arguments.size() == 1)
        arguments = arguments.front().split(u' ', Qt::SkipEmptyParts);
    return forLauncher(launcher, arguments, link);
}

} // namespace BrowserCommand
