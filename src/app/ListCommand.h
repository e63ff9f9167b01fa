#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QList>
#include <QString>

// "quillon-vanta --list [--json]": prints the planned messages in order of their next time and
// exits. It decodes the bytes of the plan file where they lie and never builds a store over
// them, so it never writes and is safe beside a running instance.
namespace ListCommand {

enum class Format { text, json };

// The format asked for on the command line; none when --list is not among the arguments.
std::optional<Format> requested(int argc, const char* const* argv);

// The messages as printed: next time, title, channel, recipients and whether paused, one line
// each, or one JSON array. Messages with no next time come last.
QString render(QList<PlannedMessage> messages, Format format, Instant now,
               const Calendar& calendar);

// Reads the plan in `folder` and prints it to standard output; problems go to standard error.
// The exit code: 0, or 1 when the plan cannot be read.
int run(Format format, const QString& folder, Instant now, const Calendar& calendar);

} // namespace ListCommand
