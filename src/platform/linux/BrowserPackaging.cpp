/*
 * Works out how to start a running browser again from what /proc shows of it. launcherOf gathers
 * the program, control group and sandbox info, and launcher decides from those three strings
 * alone: Flatpak first, then snap, then the bare program. A control group or info file that cannot
 * be read becomes an empty string, which matches no packaging.
 */
#include "platform/linux/BrowserPackaging.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace BrowserPackaging {

namespace {

QString read(const QString& path)
{
    QFile file(path);
    // /proc's files report no size: read to their end.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "name=<id>" in the [Application] group of a sandbox's /.flatpak-info.
QString flatpakId(const QString& flatpakInfo)
{
    bool inApplication = false;
    for (const QString& raw : flatpakInfo.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'['))
            inApplication = line == u"[Application]";
        else if (inApplication && line.startsWith(u"name="))
            return line.mid(5).trimmed();
    }
    return {};
}

// The snap's name from its program (/snap/<name>/<revision>/...) or from the scope systemd runs
// it in (snap.<name>.<app>-<n>.scope).
QString snapName(const QString& program, const QString& cgroup)
{
    if (program.startsWith(u"/snap/")) {
        // The leading slash makes section 0 empty, so "/snap/firefox/12/firefox" gives "firefox";
        // "/snap/bin/..." names no snap and is left to the control group.
        const QString name = program.section(u'/', 2, 2);
        if (!name.isEmpty() && name != u"bin")
            return name;
    }
    // The name's characters exclude the dot, so "/snap.firefox.firefox-1.scope" captures just
    // "firefox".
    static const QRegularExpression scope(QStringLiteral("/snap\\.([a-z0-9][a-z0-9-]*)\\."));
    const QRegularExpressionMatch match = scope.match(cgroup);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QStringList launcher(const QString& program, const QString& cgroup, const QString& flatpakInfo)
{
    if (const QString id = flatpakId(flatpakInfo); !id.isEmpty())
        return {QStringLiteral("flatpak"), QStringLiteral("run"), id};
    if (const QString name = snapName(program, cgroup); !name.isEmpty())
        return {QStringLiteral("/snap/bin/") + name};
    return {program};
}

QStringList launcherOf(qint32 pid)
{
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QString program = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
    if (program.isEmpty())
        return {};
    // The "root" link leads into the process's own file system, so a sandbox's info file is found
    // there and not on the host.
    return launcher(program, read(proc + QStringLiteral("cgroup")),
                    read(proc + QStringLiteral("root/.flatpak-info")));
}

} // namespace BrowserPackaging
