/*
 * Mounts a 512 KB tmpfs at a path for the life of the object, detaching it lazily so that files
 * still open cannot block the unmount, and fills a disk until a chosen remainder is free.
 */
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <sys/mount.h>
#include <unistd.h>

namespace Support {

SmallDisk::SmallDisk(const QString& path, Access access) : m_path(QFile::encodeName(path))
{
    QDir().mkpath(path);
    const unsigned long flags = access == Access::readOnly ? MS_RDONLY : 0;
    m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", flags, "size=512k,mode=0700") == 0;
    m_error = errno;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(m_path.constData(), MNT_DETACH);
}

QString SmallDisk::error() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

bool SmallDisk::fill(const QString& path, off_t spare)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    const QByteArray block(4096, 'x');
    off_t size = 0;
    ssize_t written;
    while ((written = ::write(fd, block.constData(), size_t(block.size()))) > 0)
        size += written;
    // Only a write refused with ENOSPC counts as full. Cutting the file back then frees the spare
    // bytes: 4096 gives back the last block.
    const bool full = written < 0 && errno == ENOSPC && ::ftruncate(fd, size - spare) == 0;
    ::close(fd);
    return full;
}

} // namespace Support
