#pragma once

#include "store/PlanFile.h"

#include <optional>
#include <QString>

namespace Support {

// Reads the plan in `folder` as a running app left it: the bytes decoded, nothing written. A
// PlanStore would rewrite the file on load and could land over the app's own save.
std::optional<PlanFile::Saved> readPlan(const QString& folder);

// Puts a plan in `folder` before an app starts there, through the store's own durable write.
bool writePlan(const QString& folder, const PlanFile::Saved& plan);

} // namespace Support
