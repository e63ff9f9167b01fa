// Any bytes at all as a list file: parsing must neither crash, hang nor read outside the text,
// and its result must keep the promises the import flow relies on.

#include "listimport/ListFile.h"
#include "listimport/ListImport.h"
#include "listimport/Preview.h"
#include "listimport/VCard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool isSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool trimmed(const QString& cell)
{
    return cell.isEmpty() || (!isSpace(cell.front()) && !isSpace(cell.back()));
}

void check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// The first byte chooses how the rest becomes text: as UTF-8, as the import flow reads a file,
// or as raw UTF-16 code units, which may hold lone surrogates.
QString textOf(const uint8_t* data, size_t size)
{
    const bool utf16 = data[0] & 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    if (!utf16)
        return QString::fromUtf8(bytes, qsizetype(length));
    std::u16string units(length / 2, u'\0');
    std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));
    return QString::fromStdU16String(units);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const Calendar calendar = *Calendar::named("Europe/Amsterdam", "en_GB");
    const Instant now = Instant::fromUnix(1750000000); // June 2025
    const QString text = textOf(data, size);
    // The bytes as a file: any of them decode to some text.
    ListImport::ListFile::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    // Any text read as vCards gives a list the table can split.
    ListImport::Table(ListImport::VCard::toList(text));

    // The preview counts every data line once and makes a message of every ticked row.
    const ListImport::Preview preview(std::make_shared<ListImport::Table>(text), calendar, now, {});
    const qsizetype dataLines = std::max<qsizetype>(0, ListImport::split(text).size() - 1);
    check(preview.rowCount() == dataLines);
    check(preview.checkedCount() <= preview.rowCount());
    check(preview.checkedMessages().size() == preview.checkedCount());

    const ListImport::Result result = ListImport::parse(text, calendar, now);
    if (result.problem) {
        check(result.rows.isEmpty() && result.skipped == 0);
        return 0;
    }
    const qsizetype lines = ListImport::split(text).size();
    check(result.rows.size() + result.skipped == lines - 1);
    for (const ListImport::Row& row : result.rows) {
        check(!row.name.isEmpty() || !row.address.isEmpty());
        check(trimmed(row.name) && trimmed(row.address) && trimmed(row.message));
    }
    return 0;
}
