#include "app/CommandLine.h"

#include <algorithm>
#include <cstring>
#include <QCoreApplication>

namespace CommandLine {
namespace {

QString help()
{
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
        "\n"
        "See quillon-vanta(1) for more.\n");
}

const QString nameOption = QStringLiteral("-name");

} // namespace

std::optional<QString> answer(const QStringList& arguments)
{
    const QStringList given = arguments.mid(1);
    if (given.contains(QStringLiteral("--help")) || given.contains(QStringLiteral("-h")))
        return help();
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
    static char id[sizeof appId];
    std::memcpy(id, appId, sizeof appId);
    std::vector<char*> result(argv, argv + argc);
    const bool named = std::any_of(argv + 1, argv + argc,
                                   [](const char* arg) { return std::strcmp(arg, name) == 0; });
    if (argc > 0 && !named)
        result.insert(result.begin() + 1, {name, id});
    result.push_back(nullptr);
    return result;
}

QStringList withoutWindowClass(QStringList arguments)
{
    if (arguments.size() >= 3 && arguments[1] == nameOption && arguments[2] == QLatin1String(appId))
        arguments.remove(1, 2);
    return arguments;
}

} // namespace CommandLine
