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

// What went wrong ("could not write: No space left on device", in the user's language), or none
// when the bytes are in place and synced.
std::optional<QString> write(const QString& path, QByteArrayView bytes);

// A write takes seconds (it waits on fdatasync); a temporary file untouched for longer than this
// is no longer being written by anyone.
constexpr qint64 leftoverAgeSeconds = 3600;

// Removes the temporary files that writes of `path` left behind when a process died mid-way:
// only this program's own (named as it names them, regular files of this user) and only those
// older than any write takes. A younger one may be another instance's or, in a synced or shared
// folder, another computer's write in flight.
void removeLeftovers(const QString& path);

} // namespace DurableFile
