#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading a list file into text. Only a regular file is read (a pipe would block for good, a
// device never end), at most 100 MB of it: a list that size already makes millions of messages.
// A file that starts with a UTF-16 byte-order mark is UTF-16, and so is one whose first bytes
// show UTF-16's pattern of NULs (a Latin-letter text without the mark); one that is valid UTF-8
// is UTF-8;
// any other is decoded in the encoding ICU's charset detector finds likeliest, and the user may
// pick another.
namespace ListImport::ListFile {

constexpr qint64 sizeLimit = 100'000'000;

// Told the share read so far, 0 to 1; answers false to stop.
using Progress = std::function<bool(double done)>;

struct Bytes {
    QByteArray bytes;
    // Why there are none: not a regular file, too large or unreadable.
    std::optional<QString> problem;
    bool stopped = false;
};

// Cheap checks that need no reading: the kind and size of the file.
std::optional<QString> check(const QString& path);
Bytes read(const QString& path, const Progress& progress = {});

struct Decoded {
    QString text;
    // The encoding's name as ICU knows it ("UTF-8", "UTF-16LE", "ISO-8859-1").
    QString encoding;
    // The file was not valid UTF-8 or UTF-16: the encoding was guessed, and `choices` lists the
    // detector's candidates, likeliest first, followed by common others.
    bool guessed = false;
    QStringList choices;
};

Decoded decode(const QByteArray& bytes);
// In the named encoding; none when ICU does not know it.
std::optional<QString> decode(const QByteArray& bytes, const QString& encoding);

} // namespace ListImport::ListFile
