/*
 * Works out the data folder's path from the environment, and gives a folder reached through
 * different links one common name.
 */
#include "store/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace DataFolder {

QString resolve()
{
    const QString chosen = qEnvironmentVariable("QVN_DATA_DIR");
    if (!chosen.isEmpty())
        return QDir::cleanPath(QDir(chosen).absolutePath());
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An XDG_DATA_HOME of "data" is passed over, so the working folder has no say here.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/QuillonVanta"));
}

QString canonical(const QString& folder)
{
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : resolved;
}

} // namespace DataFolder
