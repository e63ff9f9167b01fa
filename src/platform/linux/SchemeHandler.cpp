#include "platform/linux/SchemeHandler.h"

#include "platform/linux/DesktopEntryAnchors.h"

#include <functional>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

// GIO names a struct field "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace SchemeHandler {

namespace {

// How xdg-open hands a link on, by the desktop it detects.
enum class Way {
    xdgMime, // its own lookup through xdg-mime
    gio,     // `gio open`, or an opener that asks GIO
    unknown, // an opener whose choice cannot be read from here (a portal, dde-open)
    none,    // an opener that is missing or runs nothing
};

QString value(const QProcessEnvironment& env, const QString& name, const QString& fallback)
{
    const QString set = env.value(name);
    return set.isEmpty() ? fallback : set;
}

QString home(const QProcessEnvironment& env)
{
    return env.value(QStringLiteral("HOME"));
}

// XDG_DATA_HOME then XDG_DATA_DIRS, as xdg-open and xdg-mime split them (empty entries vanish).
QStringList dataFolders(const QProcessEnvironment& env)
{
    QStringList folders{
        value(env, QStringLiteral("XDG_DATA_HOME"), home(env) + QStringLiteral("/.local/share"))};
    folders +=
        value(env, QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share/:/usr/share/"))
            .split(u':', Qt::SkipEmptyParts);
    return folders;
}

bool readable(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isReadable() && !info.isDir();
}

// The lines of a text file; none for a file that cannot be read.
QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// The first value of `key` in the [Desktop Entry] group.
QString entryKey(const QString& path, const QString& key)
{
    bool inEntry = false;
    const QString prefix = key + u'=';
    for (const QString& line : lines(path)) {
        if (line == DesktopEntryAnchors::entryGroup)
            inEntry = true;
        else if (line.startsWith(u'['))
            inEntry = false;
        else if (inEntry && line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

// The first word of the first Exec line (any group, localised or not), as xdg-mime reads it.
QString execCommand(const QString& path)
{
    for (const QString& line : lines(path)) {
        if (!line.startsWith(DesktopEntryAnchors::execKey))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QStringView key = QStringView(line).first(equals < 0 ? 0 : equals);
        if (equals < 0 ||
            (key != DesktopEntryAnchors::execKey &&
             !(key.startsWith(DesktopEntryAnchors::execKey + u'[') && key.endsWith(u']'))))
            continue;
        return line.mid(equals + 1).trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
    }
    return {};
}

// Whether `which` finds the command in the PATH of `env` (or at its path, when it has a slash).
bool runnable(const QString& command, const QProcessEnvironment& env)
{
    if (command.isEmpty())
        return false;
    if (command.contains(u'/')) {
        const QFileInfo info(command);
        return info.isFile() && info.isExecutable();
    }
    const QStringList path = env.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    return !QStandardPaths::findExecutable(command, path).isEmpty();
}

// Sub-folders in the order the shell's glob lists them.
QStringList subfolders(const QString& folder)
{
    QStringList found;
    for (const QString& name :
         QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware))
        found << folder + u'/' + name;
    return found;
}

// xdg-mime's desktop_file_to_binary: whether an entry of that name has a command that runs.
bool entryRuns(const QString& name, const QProcessEnvironment& env)
{
    const QString desktop = QFileInfo(name).fileName();
    for (const QString& dir : dataFolders(env)) {
        if (!QFileInfo(dir + QStringLiteral("/applications")).isDir() &&
            !QFileInfo(dir + QStringLiteral("/applnk")).isDir())
            continue;
        QStringList candidates;
        // "vendor-app.desktop" may live as vendor/app.desktop (vendor: up to the last dash).
        if (desktop.contains(u'-')) {
            const QString vendor = desktop.left(desktop.lastIndexOf(u'-'));
            const QString app = desktop.mid(desktop.indexOf(u'-') + 1);
            candidates << dir + QStringLiteral("/applications/") + vendor + u'/' + app
                       << dir + QStringLiteral("/applnk/") + vendor + u'/' + app;
        }
        for (const QString& top :
             {dir + QStringLiteral("/applications"), dir + QStringLiteral("/applnk")}) {
            candidates << top + u'/' + desktop;
            for (const QString& sub : subfolders(top))
                candidates << sub + u'/' + desktop;
        }
        for (const QString& candidate : candidates) {
            if (readable(candidate))
                return runnable(execCommand(candidate), env);
        }
    }
    return false;
}

// The first entry a [Default Applications] line of one mimeapps.list gives for the type.
QString listedDefault(const QString& path, const QString& mimeType)
{
    bool inDefaults = false;
    const QString prefix = mimeType + u'=';
    for (const QString& line : lines(path)) {
        if (line.startsWith(DesktopEntryAnchors::defaultsGroup))
            inDefaults = true;
        else if (line.startsWith(u'['))
            inDefaults = false;
        else if (inDefaults && line.startsWith(prefix))
            return line.mid(prefix.size()).section(u';', 0, 0);
    }
    return {};
}

// check_mimeapps_list: the desktop-specific lists ("gnome-mimeapps.list") before the plain one.
std::optional<QString> fromMimeappsLists(const QString& folder, const QString& mimeType,
                                         const QProcessEnvironment& env)
{
    QStringList prefixes;
    for (const QString& desktop :
         env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts))
        prefixes << desktop.toLower() + u'-';
    prefixes << QString();
    for (const QString& prefix : prefixes) {
        const QString list = folder + u'/' + prefix + QStringLiteral("mimeapps.list");
        if (!QFileInfo(list).isFile())
            continue;
        const QString app = listedDefault(list, mimeType);
        if (!app.isEmpty() && entryRuns(app, env))
            return app;
    }
    return std::nullopt;
}

// The first line naming the type in defaults.list, else mimeinfo.cache: its first entry, unchecked.
std::optional<QString> fromCaches(const QString& applications, const QString& prefix,
                                  const QString& mimeType)
{
    const QString key = mimeType + u'=';
    for (const QString& file :
         {QStringLiteral("defaults.list"), QStringLiteral("mimeinfo.cache")}) {
        for (const QString& line : lines(applications + u'/' + prefix + file)) {
            if (!line.contains(key))
                continue;
            const QString app = line.section(u'=', 1, 1).section(u';', 0, 0).trimmed();
            if (app.isEmpty())
                return std::nullopt;
            return app;
        }
    }
    return std::nullopt;
}

// Every desktop entry under `folder` whose text holds "<type>;": files first, then sub-folders.
void entriesNaming(const QString& folder, const QString& mimeType, QStringList& found)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files,
                                                     QDir::Name | QDir::LocaleAware);
    for (const QString& name : files) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains((mimeType + u';').toUtf8()))
            found << file.fileName();
    }
    for (const QString& sub : subfolders(folder))
        entriesNaming(sub, mimeType, found);
}

// defapp_fallback: the entry of highest InitialPreference, the first found among equals.
std::optional<QString> fromEntries(const QString& mimeType, const QProcessEnvironment& env)
{
    int best = -1;
    std::optional<QString> chosen;
    for (const QString& folder : dataFolders(env)) {
        QStringList found;
        entriesNaming(folder + QStringLiteral("/applications"), mimeType, found);
        for (const QString& path : found) {
            QStringList prefs;
            for (const QString& line : lines(path)) {
                if (line.contains(QLatin1String("InitialPreference=")))
                    prefs << line.section(u'=', 1, 1);
            }
            bool number = true;
            const int preference =
                prefs.size() > 1 ? -1 : (QStringLiteral("0") + prefs.value(0)).toInt(&number);
            if (number && preference > best) {
                best = preference;
                chosen = QFileInfo(path).fileName();
            }
        }
    }
    return chosen;
}

// xdg-open's search_desktop_file: where it finds the entry it was given, or none.
std::optional<QString> entryPath(const QString& name, const QProcessEnvironment& env)
{
    QString nested = name;
    if (const qsizetype dash = nested.indexOf(u'-'); dash >= 0)
        nested[dash] = u'/';
    std::function<std::optional<QString>(const QString&)> search =
        [&](const QString& dir) -> std::optional<QString> {
        for (const QString& candidate : {dir + u'/' + name, dir + u'/' + nested}) {
            if (readable(candidate))
                return candidate;
        }
        for (const QString& sub : subfolders(dir)) {
            if (const auto found = search(sub))
                return found;
        }
        return std::nullopt;
    };
    for (const QString& folder : dataFolders(env)) {
        if (const auto found = search(folder + QStringLiteral("/applications")))
            return found;
    }
    return std::nullopt;
}

// What xdg-open's own lookup opens the scheme with.
std::optional<QString> byXdgMime(const QString& scheme, const QProcessEnvironment& env)
{
    // Without a display xdg-open tries browsers only, which do not open such links.
    if (env.value(QStringLiteral("DISPLAY")).isEmpty() &&
        env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return std::nullopt;
    const std::optional<QString> name =
        xdgMimeDefault(QStringLiteral("x-scheme-handler/") + scheme, env);
    if (!name)
        return std::nullopt;
    const std::optional<QString> path = entryPath(*name, env);
    if (!path || !runnable(execCommand(*path), env))
        return std::nullopt;
    return entryKey(*path, DesktopEntryAnchors::nameKey);
}

std::optional<QString> byGio(const QString& scheme)
{
    const QByteArray name = scheme.toUtf8();
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(name.constData());
    if (!app)
        return std::nullopt;
    const QString display = QString::fromUtf8(g_app_info_get_display_name(app));
    g_object_unref(app);
    return display;
}

// xdg-open's detectDE, but for the xprop look for an Xfce root window.
QString desktopOf(const QProcessEnvironment& env)
{
    const QString current = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    if (current == u"Cinnamon" || current == u"X-Cinnamon")
        return QStringLiteral("cinnamon");
    if (current.startsWith(u"GNOME"))
        return QStringLiteral("gnome");
    for (const char* name :
         {"ENLIGHTENMENT", "KDE", "DEEPIN", "Deepin", "deepin", "LXDE", "LXQt", "MATE", "XFCE"}) {
        if (current == QLatin1String(name))
            return current.toLower();
    }
    if (current == u"X-Generic")
        return QStringLiteral("generic");
    if (!env.value(QStringLiteral("KDE_FULL_SESSION")).isEmpty())
        return QStringLiteral("kde");
    if (!env.value(QStringLiteral("GNOME_DESKTOP_SESSION_ID")).isEmpty())
        return QStringLiteral("gnome");
    if (!env.value(QStringLiteral("MATE_DESKTOP_SESSION_ID")).isEmpty())
        return QStringLiteral("mate");
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() &&
        bus.interface()->isServiceRegistered(QStringLiteral("org.gnome.SessionManager")))
        return QStringLiteral("gnome");
    if (!env.value(QStringLiteral("LXQT_SESSION_CONFIG")).isEmpty())
        return QStringLiteral("lxqt");
    const QString session = env.value(QStringLiteral("DESKTOP_SESSION"));
    if (session == u"gnome")
        return QStringLiteral("gnome");
    if (session == u"LXDE" || session == u"Lubuntu")
        return QStringLiteral("lxde");
    if (session == u"MATE")
        return QStringLiteral("mate");
    if (session == u"xfce" || session == u"xfce4" || session == u"Xfce Session")
        return QStringLiteral("xfce");
    return QStringLiteral("generic");
}

// The first opener of `programs` that is installed decides the way; none installed: xdg-mime.
Way firstOf(const QStringList& programs, Way way, const QProcessEnvironment& env)
{
    for (const QString& program : programs) {
        if (runnable(program, env))
            return way;
    }
    return Way::xdgMime;
}

Way wayOf(const QProcessEnvironment& env)
{
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/flatpak-info")))
        return Way::unknown;
    const QString desktop = desktopOf(env);
    if (desktop == u"kde") {
        // kde-open reads mimeapps.list and every entry's MimeType, much as xdg-mime does; an
        // unknown session version runs no opener at all.
        const QString version = env.value(QStringLiteral("KDE_SESSION_VERSION"));
        const QString opener = version == u"4"     ? QStringLiteral("kde-open")
                               : version == u"5"   ? QStringLiteral("kde-open5")
                               : version.isEmpty() ? QStringLiteral("kfmclient")
                                                   : QString();
        return runnable(opener, env) ? Way::xdgMime : Way::none;
    }
    if (desktop == u"gnome" || desktop == u"cinnamon" || desktop == u"mate")
        return firstOf({QStringLiteral("gio"), QStringLiteral("gvfs-open")}, Way::gio, env);
    if (desktop == u"xfce")
        return firstOf(
            {QStringLiteral("exo-open"), QStringLiteral("gio"), QStringLiteral("gvfs-open")},
            Way::gio, env);
    if (desktop == u"deepin")
        return firstOf({QStringLiteral("dde-open")}, Way::unknown, env);
    if (desktop == u"enlightenment")
        return firstOf({QStringLiteral("enlightenment_open")}, Way::unknown, env);
    return Way::xdgMime;
}

} // namespace

std::optional<QString> xdgMimeDefault(const QString& mimeType, const QProcessEnvironment& env)
{
    QStringList folders{
        value(env, QStringLiteral("XDG_CONFIG_HOME"), home(env) + QStringLiteral("/.config"))};
    folders += value(env, QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"))
                   .split(u':', Qt::SkipEmptyParts);
    for (const QString& data : dataFolders(env))
        folders << data + QStringLiteral("/applications");
    for (const QString& folder : folders) {
        if (const auto app = fromMimeappsLists(folder, mimeType, env))
            return app;
    }
    const QString menuPrefix = env.value(QStringLiteral("XDG_MENU_PREFIX"));
    for (const QString& data : dataFolders(env)) {
        for (const QString& prefix : {menuPrefix, QString()}) {
            if (const auto app =
                    fromCaches(data + QStringLiteral("/applications"), prefix, mimeType))
                return app;
        }
    }
    return fromEntries(mimeType, env);
}

std::optional<QString> find(const QString& scheme, const QProcessEnvironment& env)
{
    switch (wayOf(env)) {
    case Way::xdgMime:
        return byXdgMime(scheme, env);
    case Way::gio:
        return byGio(scheme);
    case Way::unknown:
        return QString();
    case Way::none:
        break;
    }
    return std::nullopt;
}

} // namespace SchemeHandler
