#pragma once

#include "model/Instant.h"

#include <optional>
#include <QString>

namespace ListImport {

// One data line of an imported list: the cells of the name, address (number, phone or e-mail),
// message and date columns, trimmed; empty (or no date) where the file has no such column or cell.
struct Row {
    QString name;
    QString address;
    QString message;
    std::optional<Instant> date;

    bool operator==(const Row&) const = default;
};

} // namespace ListImport
