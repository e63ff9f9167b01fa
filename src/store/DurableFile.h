#pragma once

#include <optional>
#include <QByteArrayView>
#include <QString>

// Replaces a file's contents whole or not at all, and durably: the bytes go to a temporary file
// beside it, every write's length is checked, the data is synced, the temporary is renamed over
// the file and the folder is synced. Whatever fails on the way, the old file stays byte for
// byte as it was. A path that is a symbolic link stays one: the file it leads to is the one
// replaced, from a temporary file in that file's folder. (QSaveFile is not used: Qt 6.4's
// commit() reports success after a short write on a full disk.)
namespace DurableFile {

// What went wrong, or none when the bytes are in place and synced.
std::optional<QString> write(const QString& path, QByteArrayView bytes);

// Removes the temporary files that writes of `path` left behind when the process died mid-way.
void removeLeftovers(const QString& path);

} // namespace DurableFile
