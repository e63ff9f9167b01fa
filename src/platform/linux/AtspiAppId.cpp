/*
 * Finds which application ids a process carries, from what its launcher left under /proc. One step
 * turns an identifier into the list of acceptable ids, and another compares that list with the
 * process's systemd unit name, then with its environment. The parsers take raw bytes and touch no
 * files, so only the matching step depends on a live process. Nothing is cached, so each query
 * reads /proc and the environment afresh.
 */
#include "platform/linux/AtspiAppId.h"

#include <QFile>
#include <QRegularExpression>

namespace AtspiAppId {

namespace {

struct Override {
    const char16_t* identifier;
    const char* variable;
};

constexpr Override overrides[] = {
    {u"net.whatsapp.WhatsApp", "QVN_WHATSAPP_ID"},
    {u"net.whatsapp.WhatsAppSMB", "QVN_WHATSAPP_BUSINESS_ID"},
};

// Gives empty bytes when the file can't be opened, for instance because the process has ended. The
// parsers find no id in those, so such a process simply doesn't match.
QByteArray readProc(qint32 pid, const char* file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return {};
    return proc.readAll();
}

// Unit names escape every character outside [A-Za-z0-9:_.] as \xNN; a dash inside an id is
// therefore never a separator.
QString unescapeUnit(const QString& name)
{
    const QByteArray escaped = name.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        bool ok = false;
        const int value = escaped.mid(i + 2, 2).toInt(&ok, 16);
        // The bound on i makes sure both hex digits are there, so a cut-off escape at the end is
        // copied as it stands. "a\x2db" becomes "a-b": 0x2d is appended and i skips the four
        // characters. Working on bytes lets a multi-byte UTF-8 character, escaped byte by byte,
        // come back whole.
        if (escaped.mid(i, 2) == "\\x" && ok && i + 3 < escaped.size()) {
            bytes.append(char(value));
            i += 3;
            continue;
        }
        bytes.append(escaped.at(i));
    }
    return QString::fromUtf8(bytes);
}

} // namespace

QStringList wanted(const QString& identifier)
{
    for (const Override& entry : overrides) {
        if (identifier != entry.identifier)
            continue;
        const QString value = qEnvironmentVariable(entry.variable).trimmed();
        // A variable that is unset or only blanks leaves the loop, and the identifier stands for
        // itself.
        if (value.isEmpty())
            break;
        QStringList ids;
        for (const QString& id : value.split(u',', Qt::SkipEmptyParts))
            ids << id.trimmed();
        return ids;
    }
    return {identifier};
}

QString fromCgroup(const QByteArray& cgroup)
{
    // The unified hierarchy's line ("0::/user.slice/…/app.slice/<unit>") names the unit.
    QString unit;
    for (const QByteArray& line : cgroup.split('\n')) {
        if (line.startsWith("0::"))
            unit = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
    }
    // app-[<launcher>-]<id>-<random>.scope, app-[<launcher>-]<id>[@<random>].service, and the
    // older gnome-launched-<id>.desktop-<pid>.scope.
    static const QRegularExpression scope(
        QStringLiteral(R"(^app-(?:[^-]+-)?([^-@]+)-[^-]+\.scope$)"));
    static const QRegularExpression service(
        QStringLiteral(R"(^app-(?:[^-]+-)?([^-@]+)(?:@[^-]*)?\.service$)"));
    static const QRegularExpression launched(
        QStringLiteral(R"(^gnome-launched-([^-]+?)(?:\.desktop)?-\d+\.scope$)"));
    // From "app-gnome-org.example.App-42.scope" the first pattern captures "org.example.App".
    // Without a launcher, as in "app-org.example.App-42.scope", the optional group gives up its
    // match and the capture is the same.
    for (const QRegularExpression* pattern : {&scope, &service, &launched}) {
        const QRegularExpressionMatch match = pattern->match(unit);
        if (match.hasMatch())
            return unescapeUnit(match.captured(1));
    }
    return {};
}

QStringList fromEnvironment(const QByteArray& environment)
{
    QStringList ids;
    for (const QByteArray& entry : environment.split('\0')) {
        if (entry.startsWith("FLATPAK_ID=")) {
            ids << QString::fromUtf8(entry.mid(int(qstrlen("FLATPAK_ID="))));
        } else if (entry.startsWith("GIO_LAUNCHED_DESKTOP_FILE=")) {
            QByteArray file = entry.mid(entry.lastIndexOf('/') + 1);
            if (file.endsWith(".desktop"))
                file.chop(int(qstrlen(".desktop")));
            ids << QString::fromUtf8(file);
        }
    }
    // A variable set to nothing would otherwise add an empty id.
    ids.removeAll(QString());
    return ids;
}

bool processMatches(qint32 pid, const QStringList& ids)
{
    const QString unitId = fromCgroup(readProc(pid, "cgroup"));
    if (!unitId.isEmpty() && ids.contains(unitId))
        return true;
    for (const QString& id : fromEnvironment(readProc(pid, "environ"))) {
        if (ids.contains(id))
            return true;
    }
    return false;
}

} // namespace AtspiAppId
