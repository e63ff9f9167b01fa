/*
 * Takes a list from a path, or from bytes kept earlier, to a preview ready to show. The bytes are
 * decoded, contacts are rewritten as a list, and the text is split into a table that the preview
 * then holds. A step that fails or is stopped returns at once without a preview.
 */
#include "listimport/Loaded.h"

#include "listimport/ListImport.h"
#include "listimport/VCard.h"

#include <QCoreApplication>

namespace ListImport {

namespace {

// Reading is the first half of the work, splitting the second; previewing is quick.
constexpr double readShare = 0.5;

} // namespace

Loaded load(const LoadRequest& request, const ListFile::Progress& progress)
{
    // Maps a step's own 0 to 1 onto its share of the whole: splitting that is 0.4 done reports 0.5
    // + 0.5 * 0.4 = 0.7. An empty `progress` means go on. It is captured by reference, so the
    // result must not be called after load returns.
    const auto part = [&](double from, double share) {
        return [&progress, from, share](double done) {
            return !progress || progress(from + share * done);
        };
    };
    Loaded loaded;
    QByteArray bytes = request.bytes;
    if (bytes.isEmpty()) {
        ListFile::Bytes read = ListFile::read(request.path, part(0, readShare));
        if (read.problem || read.stopped) {
            loaded.problem = read.problem;
            loaded.stopped = read.stopped;
            return loaded;
        }
        bytes = std::move(read.bytes);
    }

    QString text;
    if (request.encoding) {
        auto decoded = ListFile::decode(bytes, *request.encoding);
        if (!decoded) {
            loaded.problem = QCoreApplication::translate("Loaded", "The encoding %1 is not known.")
                                 .arg(*request.encoding);
            return loaded;
        }
        text = std::move(*decoded);
        loaded.encoding = *request.encoding;
        // A picked encoding counts as a guess, so the bytes are kept and another can be tried;
        // `encodings` stays empty on this path.
        loaded.guessed = true;
    } else {
        ListFile::Decoded decoded = ListFile::decode(bytes);
        text = std::move(decoded.text);
        loaded.encoding = decoded.encoding;
        loaded.guessed = decoded.guessed;
        loaded.encodings = decoded.choices;
    }
    if (loaded.guessed)
        loaded.bytes = std::move(bytes);
    else
        bytes = QByteArray(); // the text holds it all now

    // Contacts from a phone come in as a list of their own.
    if (VCard::isVCard(text))
        text = VCard::toList(text);
    auto table = std::make_shared<const Table>(std::move(text), part(readShare, 1 - readShare),
                                               request.delimiter);
    loaded.delimiter = table->delimiter();
    // Tested before the line count, so that a stopped split is not reported as an empty file.
    if (!table->complete()) {
        loaded.stopped = true;
        return loaded;
    }
    if (table->lineCount() == 0) {
        loaded.problem = ListImport::emptyFile();
        return loaded;
    }
    auto preview = std::make_shared<Preview>(std::move(table), request.calendar, request.now,
                                             request.existing);
    const Columns& columns = preview->choices().columns;
    // Tested only now because the preview's constructor is what finds the columns.
    if (!columns.name && !columns.address) {
        loaded.problem = ListImport::noNameOrAddress();
        return loaded;
    }
    loaded.preview = std::move(preview);
    return loaded;
}

} // namespace ListImport
