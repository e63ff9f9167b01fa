/*
 * Turns argument lists into answers, complaints and a start request, keeping no state of its own
 * between calls. The checks on a QStringList skip its first entry, the program name, and compare
 * options by exact spelling, except that Qt's options may have two dashes or an attached value.
 * The help and version options are known to answer() alone, so mistake() would report them as
 * unknown: answer() has to be asked first. withWindowClass() and withoutWindowClass() are a pair,
 * the second removing what the first inserted.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstring>
#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace CommandLine {
namespace {} // namespace

QString usage()
{
    // The whole English text is the lookup key for its translation, so changing even a space here
    // makes existing translations miss until they are updated.
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: quillon-vanta [-selectFirst] [-select <title>] [-showLog] [--new-message]\n"
        "                     [--background]\n"
        "       quillon-vanta --list [--json]\n"
        "Plans messages and sends them on time.\n"
        "\n"
        "  -selectFirst     Select the first message of the list.\n"
        "  -select <title>  Select the first message with this title.\n"
        "  -showLog         Open the history.\n"
        "  --new-message    Open the window on a new message, in the copy of the app that\n"
        "                   runs already if there is one.\n"
        "  --background     Run without opening the window, as when started at login;\n"
        "                   starting the app again opens it.\n"
        "  --list           Print the planned messages in order of their next time (next\n"
        "                   time, title, channel, recipients, paused; separated by tabs)\n"
        "                   and exit. It only reads the plan, so it is safe while the app\n"
        "                   runs.\n"
        "  --list --json    The same as a JSON array.\n"
        "  -h, --help       Show this help and exit.\n"
        "  -v, --version    Show the version and exit.\n"
        "\n"
        "Environment:\n"
        "  QVN_DATA_DIR              The folder of the plan, instead of\n"
        "                            $XDG_DATA_HOME/QuillonVanta.\n"
        "  QVN_WHATSAPP_ID           The application ids of the WhatsApp client, separated\n"
        "                            by commas.\n"
        "  QVN_WHATSAPP_BUSINESS_ID  The same for WhatsApp Business.\n"
        "  QVN_WHATSAPP_WEB          The address of WhatsApp Web, used when no client runs\n"
        "                            (https://web.whatsapp.com by default).\n"
        "\n"
        "See quillon-vanta(1) for more.\n");
}

namespace {

// Has to match the characters that withWindowClass() inserts, or withoutWindowClass() no longer
// finds the pair.
const QString nameOption = QStringLiteral("-name");

// The app's options; "-select" takes a value.
const QStringList ownFlags{u"-selectFirst"_s, u"-showLog"_s, u"--new-message"_s,
                           u"--background"_s, u"--list"_s,   u"--json"_s};
// Options that Qt takes before the app sees them (QGuiApplication, QApplication, the X11
// platform), written with one dash; Qt accepts two as well. Some platforms leave them in place.
const QStringList qtWithValue{u"-platform"_s,
                              u"-platformpluginpath"_s,
                              u"-platformtheme"_s,
                              u"-plugin"_s,
                              u"-qwindowgeometry"_s,
                              u"-qwindowicon"_s,
                              u"-qwindowtitle"_s,
                              u"-session"_s,
                              u"-style"_s,
                              u"-stylesheet"_s,
                              u"-display"_s,
                              u"-geometry"_s,
                              u"-name"_s,
                              u"-title"_s,
                              u"-visual"_s,
                              u"-ncols"_s};
const QStringList qtFlags{u"-reverse"_s, u"-widgetcount"_s, u"-nograb"_s,     u"-dograb"_s,
                          u"-sync"_s,    u"-cmap"_s,        u"-testability"_s};

// Reduces two dashes to one before looking the option up, so "--style" is found as "-style".
// `takesValue` is set on every call and is true only when the value is the next argument: "-style
// fusion" gives true, while "-style=fusion" is accepted through the part before "=" and gives
// false, so the caller skips nothing after it.
bool isQtOption(const QString& given, bool& takesValue)
{
    const QString single = given.startsWith(u"--"_s) ? given.mid(1) : given;
    const QString name = single.section(u'=', 0, 0);
    takesValue = qtWithValue.contains(single);
    return takesValue || qtFlags.contains(single) ||
           (single.contains(u'=') && qtWithValue.contains(name)) ||
           single.startsWith(u"-qmljsdebugger="_s);
}

// `text` arrives as a plain pointer, so the callers mark their literals with QT_TRANSLATE_NOOP:
// that is how the translation tools find them, and the context there must be the same as here.
QString said(const char* text, const QString& argument)
{
    return QCoreApplication::translate("CommandLine", text).arg(argument);
}

} // namespace

// Walks the arguments once and returns at the first one that is wrong, so a later mistake shows
// only after the earlier one is gone.
std::optional<QString> mistake(const QStringList& arguments)
{
    const QStringList given = arguments.mid(1);
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString& argument = given[i];
        bool takesValue = false;
        // An option with a separate value consumes the next argument unseen, whatever it looks
        // like: in "-select -showLog" the second word is the title and is not checked as an
        // option. At the end of the list there is nothing to consume, and that is the error
        // reported.
        if (argument == u"-select"_s || (isQtOption(argument, takesValue) && takesValue)) {
            if (++i >= given.size())
                return said(QT_TRANSLATE_NOOP("CommandLine", "%1 needs a value."), argument);
            continue;
        }
        // Reached only by options that stand alone, among them Qt's flags and the "-style=fusion"
        // form.
        if (ownFlags.contains(argument) || isQtOption(argument, takesValue))
            continue;
        return said(argument.startsWith(u'-')
                        ? QT_TRANSLATE_NOOP("CommandLine", "Unknown option: %1")
                        : QT_TRANSLATE_NOOP("CommandLine", "Unexpected argument: %1"),
                    argument);
    }
    // Checked after the loop because the two options may come in either order.
    if (given.contains(u"--json"_s) && !given.contains(u"--list"_s))
        return QCoreApplication::translate("CommandLine", "--json goes with --list.");
    return std::nullopt;
}

std::optional<QString> answer(const QStringList& arguments)
{
    const QStringList given = arguments.mid(1);
    // Help is tested before the version, so a command line with both prints the usage.
    if (given.contains(QStringLiteral("--help")) || given.contains(QStringLiteral("-h")))
        return usage();
    // QV_VERSION is joined to its neighbours by the compiler, so it has to be defined as a string
    // literal.
    if (given.contains(QStringLiteral("--version")) || given.contains(QStringLiteral("-v")))
        return QStringLiteral("quillon-vanta " QV_VERSION "\n");
    return std::nullopt;
}

bool newMessage(const QStringList& arguments)
{
    return arguments.mid(1).contains(QStringLiteral("--new-message"));
}

std::vector<char*> withWindowClass(int argc, char** argv)
{
    // Qt keeps the pointers and may reorder them, never their characters.
    static char name[] = "-name";
    // Static, as `name` is, because the returned vector holds bare pointers to both arrays and
    // outlives this call. They are arrays rather than literals because argv's type asks for
    // writable characters.
    static char id[sizeof appId];
    std::memcpy(id, appId, sizeof appId);
    std::vector<char*> result(argv, argv + argc);
    const bool named = std::any_of(argv + 1, argv + argc,
                                   [](const char* arg) { return std::strcmp(arg, name) == 0; });
    // The pair goes right behind the program name, where withoutWindowClass() looks for it:
    // {"quillon-vanta", "-showLog"} becomes {"quillon-vanta", "-name", appId, "-showLog"},
    // followed by the null.
    if (argc > 0 && !named)
        result.insert(result.begin() + 1, {name, id});
    // The null makes size() one more than the argument count, so a caller passes size() - 1 as
    // argc.
    result.push_back(nullptr);
    return result;
}

QStringList withoutWindowClass(QStringList arguments)
{
    // Only the inserted pair in its own place matches; a "-name" with another value stays. The
    // size is tested first because the two lookups need entries 1 and 2 to exist.
    if (arguments.size() >= 3 && arguments[1] == nameOption && arguments[2] == QLatin1String(appId))
        arguments.remove(1, 2);
    return arguments;
}

} // namespace CommandLine
