#pragma once

#include "model/PlannedMessage.h"

#include <optional>
#include <QList>
#include <QStringList>
#include <QUuid>

// What a launch's arguments ask of the window it opens: "-selectFirst" picks the first message in
// the list, "-select <title>" the first message with that title (none when no message has it),
// "-showLog" opens the history. They are looked for among all the arguments.
struct LaunchArguments {
    // Whether the arguments name a pick at all; `pick` is then what it is, perhaps none.
    bool picks = false;
    std::optional<QUuid> pick;
    bool showLog = false;

    static LaunchArguments read(const QStringList& arguments, const QList<PlannedMessage>& messages,
                                std::optional<QUuid> firstInList);
};
