#include "platform/linux/BrowserCommand.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace BrowserCommand {

namespace {

// The options that choose the profile: Chromium's take their value after "=", Firefox's either
// way.
const QStringList joinedOptions = {QStringLiteral("--user-data-dir="),
                                   QStringLiteral("--profile-directory="),
                                   QStringLiteral("--profile="), QStringLiteral("-profile=")};
const QStringList separateOptions = {QStringLiteral("-profile"), QStringLiteral("--profile"),
                                     QStringLiteral("-P")};

} // namespace

QStringList forLink(const QString& program, const QStringList& commandLine, const QUrl& link)
{
    QStringList command{program};
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString& argument = commandLine[i];
        if (std::any_of(joinedOptions.begin(), joinedOptions.end(),
                        [&](const QString& option) { return argument.startsWith(option); })) {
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
    const QString program = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
    QFile cmdline(proc + QStringLiteral("cmdline"));
    if (program.isEmpty() || !cmdline.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList arguments;
    for (const QByteArray& argument : cmdline.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    return forLink(program, arguments, link);
}

} // namespace BrowserCommand
