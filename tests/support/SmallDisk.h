#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace Support {

// A small tmpfs mounted for one test, so that a disk can be filled, or be read-only, for real.
// Mounting needs root (as CI runs); a test checks mounted() and skips with error() otherwise.
class SmallDisk {
public:
    enum class Access { writable, readOnly };

    explicit SmallDisk(const QString& path, Access access = Access::writable);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const;

    // Takes all the space but `spare` bytes, and gives it back when the file is removed.
    static bool fill(const QString& path, off_t spare);

private:
    QByteArray m_path;
    bool m_mounted = false;
    int m_error = 0;
};

} // namespace Support
