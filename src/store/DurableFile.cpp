#include "store/DurableFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFile {
namespace {

// Symbolic links followed no further than the kernel follows them.
constexpr int maxLinks = 40;

// The file that a write of `path` replaces: where `path` is a symbolic link (to a synced folder,
// say), the file it leads to, so that the link stays a link. A relative target is relative to
// the link's folder; a link to nothing yet leads to the file that the write creates.
std::optional<QByteArray> resolved(const QString& path)
{
    QByteArray file = QFile::encodeName(path);
    for (int hop = 0; hop <= maxLinks; ++hop) {
        std::array<char, PATH_MAX> target;
        const ssize_t length = ::readlink(file.constData(), target.data(), target.size());
        if (length < 0)
            return file; // not a link, or nothing there yet
        if (size_t(length) == target.size()) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const QByteArray next(target.data(), length);
        const qsizetype slash = file.lastIndexOf('/');
        file = next.startsWith('/') || slash < 0 ? next : file.first(slash + 1) + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

// The folder of a file, as the kernel reads its path: no "..", no link resolved.
QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : file.first(slash);
}

QByteArray nameOf(const QByteArray& file)
{
    return file.sliced(file.lastIndexOf('/') + 1);
}

// Temporary files are named "<file>.saving-XXXXXX", so that a later start can find them.
QByteArray temporaryPrefix(const QByteArray& file)
{
    return nameOf(file) + QByteArrayLiteral(".saving-");
}

QString failure(const char* step)
{
    return QStringLiteral("%1: %2").arg(QCoreApplication::translate("DurableFile", step),
                                        qt_error_string(errno));
}

// The temporary file of one write: closed, and removed unless it was renamed into place.
class Temporary {
public:
    explicit Temporary(const QByteArray& file)
        : m_name(folderOf(file) + '/' + temporaryPrefix(file) + QByteArrayLiteral("XXXXXX"))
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

// mkostemp's six characters.
bool isTemporarySuffix(QByteArrayView suffix)
{
    constexpr qsizetype length = 6;
    return suffix.size() == length && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// A temporary file of a write of ours that no write is still making.
bool isOwnLeftover(const QByteArray& file, const QByteArray& prefix, time_t now)
{
    struct stat info {};
    if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    const QByteArray name = nameOf(file);
    if (!name.startsWith(prefix) || !isTemporarySuffix(QByteArrayView(name).sliced(prefix.size())))
        return false;
    return now - info.st_mtime > leftoverAgeSeconds;
}

// Makes the rename itself durable.
bool syncFolder(const QByteArray& file)
{
    const int fd = ::open(folderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    const std::optional<QByteArray> file = resolved(path);
    if (!file)
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not follow the symbolic link"));
    Temporary temporary(*file);
    if (!temporary.created())
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not create the temporary file"));
    if (!temporary.writeAll(bytes))
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not write"));
    if (!temporary.sync())
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not sync"));
    if (!temporary.close())
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not close"));
    if (!temporary.renameOver(*file))
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not rename"));
    if (!syncFolder(*file))
        return failure(QT_TRANSLATE_NOOP("DurableFile", "could not sync the folder"));
    return std::nullopt;
}

void removeLeftovers(const QString& path)
{
    const std::optional<QByteArray> file = resolved(path);
    if (!file)
        return;
    const QDir folder(QFile::decodeName(folderOf(*file)));
    const QByteArray prefix = temporaryPrefix(*file);
    const QString pattern = QFile::decodeName(prefix) + u'*';
    const QStringList names =
        folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    for (const QString& name : names) {
        const QByteArray leftover = QFile::encodeName(folder.filePath(name));
        if (isOwnLeftover(leftover, prefix, now))
            ::unlink(leftover.constData());
    }
}

} // namespace DurableFile
