#pragma once

#include "listimport/ListFile.h"
#include "listimport/Preview.h"
#include "model/Calendar.h"
#include "model/PlannedMessage.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace ListImport {

// A list file read, decoded, split and previewed: the work done off the GUI thread before the
// preview shows. Exactly one of `preview`, `problem` and `stopped` is set.
struct Loaded {
    std::shared_ptr<Preview> preview;
    std::optional<QString> problem;
    bool stopped = false;
    QString encoding;
    // The delimiter the lines were split at: the one asked for, or the one guessed.
    char16_t delimiter = u',';
    // Set when the encoding was guessed: the choices to offer, and the bytes to decode again.
    bool guessed = false;
    QStringList encodings;
    QByteArray bytes;
};

struct LoadRequest {
    QString path;
    // The encoding the user picked; the file's own otherwise.
    std::optional<QString> encoding;
    // Kept from an earlier load, so that a change of encoding does not read the file again.
    QByteArray bytes;
    QList<PlannedMessage> existing;
    Calendar calendar;
    Instant now;
    // The delimiter the user picked; guessed from the text otherwise.
    std::optional<char16_t> delimiter = std::nullopt;
};

// Told the share done, 0 to 1; answers false to stop.
Loaded load(const LoadRequest& request, const ListFile::Progress& progress);

} // namespace ListImport
