/*
 * Reads the launch options by exact match against whole arguments, so "-selectFirst" is never
 * mistaken for "-select".
 */
#include "plan/LaunchArguments.h"

#include <algorithm>

LaunchArguments LaunchArguments::read(const QStringList& arguments,
                                      const QList<PlannedMessage>& messages,
                                      std::optional<QUuid> firstInList)
{
    LaunchArguments wanted;
    if (arguments.contains(QStringLiteral("-selectFirst"))) {
        wanted.picks = true;
        wanted.pick = firstInList;
    }
    const qsizetype select = arguments.indexOf(QStringLiteral("-select"));
    // A "-select" that comes last has no title and is ignored. One with a title is read after
    // "-selectFirst" and replaces its pick, even when no message matches.
    if (select >= 0 && select + 1 < arguments.size()) {
        const QString& title = arguments[select + 1];
        const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                        [&](const PlannedMessage& m) { return m.title == title; });
        wanted.picks = true;
        wanted.pick = found == messages.cend() ? std::nullopt : std::optional(found->id);
    }
    wanted.showLog = arguments.contains(QStringLiteral("-showLog"));
    return wanted;
}
