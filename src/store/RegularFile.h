#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// Reads a file whole, provided it is a regular file no larger than a limit: a pipe put in its
// place would block the reader for good, and a device (a link to /dev/zero) would never end.
namespace RegularFile {

struct Failure {
    enum class Kind { missing, notRegular, tooLarge, unreadable };
    Kind kind;
    // The system's error number, for `unreadable`.
    int error = 0;
};

using Read = std::variant<QByteArray, Failure>;

Read read(const QString& path, qint64 limit);

} // namespace RegularFile
