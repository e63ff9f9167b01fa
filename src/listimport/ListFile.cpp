#include "listimport/ListFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unistd.h>

namespace ListImport::ListFile {

namespace {

constexpr qint64 chunk = 1 << 20;

QString tooLarge()
{
    return QCoreApplication::translate("ListFile",
                                       "The file is larger than 100 MB, too large for a list of "
                                       "messages. Split it into smaller files and import them one "
                                       "by one.");
}

QString notRegular(const QString& path)
{
    return QCoreApplication::translate("ListFile",
                                       "\u201c%1\u201d is not a regular file (it is a folder, a "
                                       "device or a pipe), so it cannot be imported. Choose a list "
                                       "file.")
        .arg(path);
}

QString unreadable(const QString& path, int error)
{
    return QCoreApplication::translate("ListFile", "\u201c%1\u201d could not be read: %2.")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Encodings offered besides the detector's candidates.
const QStringList& common()
{
    static const QStringList names{QStringLiteral("UTF-8"), QStringLiteral("windows-1252"),
                                   QStringLiteral("ISO-8859-1"), QStringLiteral("ISO-8859-15"),
                                   QStringLiteral("windows-1250"), QStringLiteral("windows-1251"),
                                   QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE"),
                                   QStringLiteral("Shift_JIS"), QStringLiteral("GB18030"),
                                   // A spreadsheet's old "CSV (Macintosh)".
                                   QStringLiteral("macintosh")};
    return names;
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// UTF-16 without a byte-order mark: text of mostly Latin letters has a NUL in every other byte,
// at the odd places for little-endian and the even ones for big-endian. Looked for in the first
// 4 KB; "LE" or "BE", or none.
std::optional<QStringDecoder::Encoding> bomlessUtf16(QByteArrayView bytes)
{
    const qsizetype size = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (size < 4)
        return std::nullopt;
    std::array<qsizetype, 2> zeros{};
    for (qsizetype i = 0; i < size; ++i)
        zeros[size_t(i % 2)] += bytes[i] == 0;
    const qsizetype units = size / 2;
    // Most units hold a NUL on one side and almost none on the other.
    const auto pattern = [units](qsizetype many, qsizetype few) {
        return many * 10 >= units * 7 && few * 10 <= units;
    };
    if (pattern(zeros[1], zeros[0]))
        return QStringDecoder::Utf16LE;
    if (pattern(zeros[0], zeros[1]))
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QStringList detected(const QByteArray& bytes)
{
    QStringList names;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    // The detector reads only the start of long texts anyway; 64 KB is plenty.
    const int32_t length = int32_t(std::min<qsizetype>(bytes.size(), 1 << 16));
    ucsdet_setText(detector, bytes.constData(), length, &status);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector, &found, &status);
    for (int32_t i = 0; U_SUCCESS(status) && i < found; ++i) {
        const char* name = ucsdet_getName(matches[i], &status);
        if (U_SUCCESS(status) && name)
            names.append(QString::fromLatin1(name));
    }
    ucsdet_close(detector);
    return names;
}

} // namespace

std::optional<QString> check(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(path);
    if (info.st_size > sizeLimit)
        return tooLarge();
    return std::nullopt;
}

Bytes read(const QString& path, const Progress& progress)
{
    // Non-blocking, so that a pipe put in the file's place after the check cannot hang the open.
    Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        return {{}, unreadable(path, errno), false};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return {{}, unreadable(path, errno), false};
    if (!S_ISREG(info.st_mode))
        return {{}, notRegular(path), false};
    if (info.st_size > sizeLimit)
        return {{}, tooLarge(), false};

    QByteArray bytes;
    // Room for the last read's chunk as well: growing past it would copy the whole file.
    bytes.reserve(qsizetype(info.st_size) + chunk);
    for (;;) {
        if (progress && !progress(info.st_size ? double(bytes.size()) / double(info.st_size) : 0))
            return {{}, std::nullopt, true};
        const qsizetype at = bytes.size();
        // The file may grow while it is read: never past the limit.
        bytes.resize(at + chunk);
        const ssize_t got = ::read(file.fd, bytes.data() + at, size_t(chunk));
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(at);
                continue;
            }
            return {{}, unreadable(path, errno), false};
        }
        bytes.resize(at + got);
        if (bytes.size() > sizeLimit)
            return {{}, tooLarge(), false};
        if (got == 0)
            break;
    }
    return {std::move(bytes), std::nullopt, false};
}

Decoded decode(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return {QStringDecoder(QStringDecoder::Utf16LE).decode(view.sliced(2)),
                QStringLiteral("UTF-16LE"),
                false,
                {}};
    if (view.startsWith("\xFE\xFF"))
        return {QStringDecoder(QStringDecoder::Utf16BE).decode(view.sliced(2)),
                QStringLiteral("UTF-16BE"),
                false,
                {}};
    if (const auto utf16 = bomlessUtf16(view)) {
        const bool little = *utf16 == QStringDecoder::Utf16LE;
        return {QStringDecoder(*utf16).decode(view),
                little ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE"),
                false,
                {}};
    }
    const QByteArrayView body = view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view;
    if (auto text = strictUtf8(body))
        return {std::move(*text), QStringLiteral("UTF-8"), false, {}};

    QStringList choices = detected(bytes);
    for (const QString& name : common()) {
        if (!choices.contains(name))
            choices.append(name);
    }
    // A detector without an answer leaves the encoding every byte is a character of.
    const QString guess = choices.first() == QStringLiteral("UTF-8")
                              ? QStringLiteral("windows-1252")
                              : choices.first();
    return {decode(bytes, guess).value_or(QString()), guess, true, choices};
}

std::optional<QString> decode(const QByteArray& bytes, const QString& encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding.toLatin1().constData(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const int32_t length = int32_t(std::min<qsizetype>(bytes.size(), INT32_MAX));
    // First the length the text needs, then the text.
    const int32_t needed = ucnv_toUChars(converter, nullptr, 0, bytes.constData(), length, &status);
    QString text;
    if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
        status = U_ZERO_ERROR;
        text.resize(needed);
        ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), needed, bytes.constData(),
                      length, &status);
    }
    ucnv_close(converter);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    // A byte-order mark the converter kept is not part of the list.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace ListImport::ListFile
