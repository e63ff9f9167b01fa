#include "store/DurableFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace DurableFile {
namespace {

// Temporary files are named "<file>.saving-XXXXXX", so that a later start can find them.
QString temporaryPrefix(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".saving-");
}

QString failure(const char* step)
{
    return QStringLiteral("%1: %2").arg(QLatin1StringView(step), qt_error_string(errno));
}

// The temporary file of one write: closed, and removed unless it was renamed into place.
class Temporary {
public:
    explicit Temporary(const QString& path)
        : m_name(QFile::encodeName(QFileInfo(path).dir().filePath(temporaryPrefix(path))) +
                 QByteArrayLiteral("XXXXXX"))
    {
        // Created 0600: the plan is the user's private business.
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
    }
    ~Temporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_name.constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool created() const { return m_fd >= 0; }

    // Writes everything, going on after a short write: a full disk shows as a later error.
    bool writeAll(QByteArrayView bytes)
    {
        const char* data = bytes.data();
        size_t left = size_t(bytes.size());
        while (left > 0) {
            const ssize_t written = ::write(m_fd, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                if (written == 0)
                    errno = EIO;
                return false;
            }
            data += written;
            left -= size_t(written);
        }
        return true;
    }

    bool sync() { return ::fdatasync(m_fd) == 0; }

    // Some file systems only report a failed write on close.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

    bool renameOver(const QByteArray& target)
    {
        m_renamed = ::rename(m_name.constData(), target.constData()) == 0;
        return m_renamed;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_renamed = false;
};

// Makes the rename itself durable.
bool syncFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

} // namespace

std::optional<QString> write(const QString& path, QByteArrayView bytes)
{
    Temporary temporary(path);
    if (!temporary.created())
        return failure("create the temporary file");
    if (!temporary.writeAll(bytes))
        return failure("write");
    if (!temporary.sync())
        return failure("sync");
    if (!temporary.close())
        return failure("close");
    if (!temporary.renameOver(QFile::encodeName(path)))
        return failure("rename");
    if (!syncFolder(path))
        return failure("sync the folder");
    return std::nullopt;
}

void removeLeftovers(const QString& path)
{
    const QDir folder = QFileInfo(path).dir();
    const QStringList names =
        folder.entryList({temporaryPrefix(path) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        QFile::remove(folder.filePath(name));
}

} // namespace DurableFile
