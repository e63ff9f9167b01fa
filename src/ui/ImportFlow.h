#pragma once

#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QString>

class PlanStore;
class QWidget;

// Turns a list file into planned messages: one paused, one-off WhatsApp message per row, to the
// row's person (or, without a number, to the WhatsApp group of that name), appended to the plan
// in file order. The user checks each one and switches it on.
namespace ImportFlow {

// The file dialog: one existing file, comma-separated, tab-separated or plain text.
std::optional<QString> chooseFile(QWidget* parent);

// Reads the file as UTF-8, parses it and appends its rows. Returns the note for the window: the
// parser's problem, or the count of messages made and rows left out; none when the file cannot
// be read or is not UTF-8, in which case nothing changes.
std::optional<QString> importFile(const QString& path, PlanStore& store, Instant now);

// "Imported 12 messages (left out: 2). They are paused; ..."
QString summary(qsizetype imported, qsizetype skipped);

} // namespace ImportFlow
