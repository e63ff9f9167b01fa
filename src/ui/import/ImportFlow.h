#pragma once

#include "model/Instant.h"

#include <optional>
#include <QString>

class PlanStore;
class QWidget;

// Turns a list file into planned messages. The preview shows every row and what it becomes; the
// user picks the columns, channel and birthdays there, and "Import" adds the ticked rows to the
// end of the plan in one assignment, paused unless the user said otherwise.
namespace ImportFlow {

// The file dialog: one existing file, comma-separated, tab-separated or plain text.
std::optional<QString> chooseFile(QWidget* parent);

// Previews the file in a dialog over `parent` and adds what the user imports. Returns the note
// for the window: why the file cannot be used, or the count of messages added, rows left out
// and dates not read; none when the user cancels, in which case nothing changes.
std::optional<QString> importFile(const QString& path, PlanStore& store, Instant now,
                                  QWidget* parent = nullptr);

// "Imported 12 messages (left out: 2; dates not read: 1). They are paused; ..."
QString summary(qsizetype imported, qsizetype leftOut, qsizetype unreadDates, bool paused);

} // namespace ImportFlow
