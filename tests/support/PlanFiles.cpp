/*
 * Reads and writes a folder's plan.json through the plan codec, with no store in between.
 */
#include "support/PlanFiles.h"

#include "store/DurableFile.h"

#include <QDir>
#include <QFile>

namespace Support {

namespace {

QString planPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("plan.json"));
}

} // namespace

std::optional<PlanFile::Saved> readPlan(const QString& folder)
{
    QFile file(planPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto decoded = PlanFile::decode(file.readAll());
    auto* saved = std::get_if<PlanFile::Saved>(&decoded);
    return saved ? std::optional(std::move(*saved)) : std::nullopt;
}

bool writePlan(const QString& folder, const PlanFile::Saved& plan)
{
    QByteArray bytes;
    QDir().mkpath(folder);
    // The durable write yields a false value on success, hence the negation; a plan that fails to
    // encode never reaches the file.
    return PlanFile::encode(plan, bytes) && !DurableFile::write(planPath(folder), bytes);
}

} // namespace Support
