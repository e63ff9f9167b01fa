#include "store/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

constexpr qint64 chunk = 1 << 16;

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

Failure failed(int error)
{
    return {error == ENOENT ? Failure::Kind::missing : Failure::Kind::unreadable, error};
}

} // namespace

Read read(const QString& path, qint64 limit)
{
    // Non-blocking, so that opening a pipe returns at once; the kind is checked on what was
    // opened, so nothing can be swapped in between.
    const Fd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return failed(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return Failure{Failure::Kind::notRegular};
    if (info.st_size > limit)
        return Failure{Failure::Kind::tooLarge};

    QByteArray bytes;
    // Room for the last read's chunk as well: growing past it would copy the whole file.
    bytes.reserve(qsizetype(info.st_size) + chunk);
    for (;;) {
        const qsizetype at = bytes.size();
        // The file may grow while it is read: never past the limit.
        bytes.resize(at + chunk);
        const ssize_t got = ::read(file.get(), bytes.data() + at, size_t(chunk));
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0)
            return failed(errno);
        bytes.resize(at + got);
        if (bytes.size() > limit)
            return Failure{Failure::Kind::tooLarge};
        if (got == 0)
            return bytes;
    }
}

} // namespace RegularFile
