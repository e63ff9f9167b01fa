#include "store/EncodingCache.h"
#include "store/PlanFile.h"
#include "store/PlanFileForms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <QStringEncoder>
#include <vector>

// The file's shape is fixed, so it is written directly: structure as literal text, strings
// escaped in runs, numbers by std::to_chars, which gives the shortest digits that read back as
// the same double.
namespace PlanFile {
namespace {

using Kind = Repeat::Kind;

// Appends to a QByteArray, using its capacity as it stands and keeping it when done.
class Output {
public:
    explicit Output(QByteArray& bytes) : m_bytes(bytes)
    {
        m_bytes.resize(std::max<qsizetype>(m_bytes.capacity(), 4096));
        m_begin = m_bytes.data();
        m_end = m_begin;
        m_limit = m_begin + m_bytes.size();
    }

    // Room for `count` more bytes, to be filled by the unchecked calls below.
    void reserve(qsizetype count)
    {
        if (m_limit - m_end < count)
            grow(count);
    }
    void putUnchecked(char c) { *m_end++ = c; }
    void appendUnchecked(const char* data, qsizetype size)
    {
        std::memcpy(m_end, data, size_t(size));
        m_end += size;
    }

    void append(const char* data, qsizetype size)
    {
        reserve(size);
        appendUnchecked(data, size);
    }
    template <size_t N> void append(const char (&text)[N]) { append(text, N - 1); }

    qsizetype size() const { return m_end - m_begin; }

    // Cuts the array to what was written; the capacity stays for the next time.
    void finish() { m_bytes.resize(m_end - m_begin); }

private:
    void grow(qsizetype count)
    {
        const qsizetype used = m_end - m_begin;
        m_bytes.resize(std::max(m_bytes.size() * 2, used + count));
        m_begin = m_bytes.data();
        m_end = m_begin + used;
        m_limit = m_begin + m_bytes.size();
    }

    QByteArray& m_bytes;
    char* m_begin;
    char* m_end;
    char* m_limit;
};

// For each byte, what follows the backslash when it must be escaped: '"' and '\\' as themselves,
// the common control characters by letter, the other control characters as \u00XX ('u'); 0 for
// every byte that stands as it is.
constexpr std::array<char, 256> escapes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[size_t(c)] = 'u';
    table['"'] = '"';
    table['\\'] = '\\';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    return table;
}();

constexpr char hexDigits[] = "0123456789ABCDEF";

class Encoder {
public:
    Encoder(QByteArray& bytes, EncodingCache* cache) : m_out(bytes), m_cache(cache) {}

    bool saved(const Saved& saved)
    {
        m_out.append(R"({"messages":[)");
        for (qsizetype i = 0; i < saved.messages.size(); ++i) {
            if (i > 0)
                m_out.append(",");
            if (!cachedMessage(saved.messages[i]))
                return false;
        }
        m_out.append(R"(],"log":[)");
        for (qsizetype i = 0; i < saved.log.size(); ++i) {
            if (i > 0)
                m_out.append(",");
            if (!entry(saved.log[i]))
                return false;
        }
        m_out.append("]}");
        return true;
    }

    void finish() { m_out.finish(); }

private:
    // UTF-8 in chunks through one small buffer that is reused, each escaped in runs of plain
    // bytes. The output grows by what a chunk can need, never by a multiple of a whole text, so
    // a huge text costs about its own size.
    void text(QStringView text)
    {
        m_out.append("\"");
        while (!text.isEmpty()) {
            qsizetype units = std::min(text.size(), chunkUnits);
            // The encoder is stateless: a surrogate pair stays within one chunk.
            if (units < text.size() && text[units - 1].isHighSurrogate())
                --units;
            escaped(text.first(units));
            text = text.sliced(units);
        }
        m_out.append("\"");
    }

    void escaped(QStringView chunk)
    {
        const char* p = m_utf8.data();
        const char* end = m_toUtf8.appendToBuffer(m_utf8.data(), chunk);
        m_out.reserve(6 * (end - p));
        while (p < end) {
            const char* run = p;
            while (p < end && !escapes[static_cast<unsigned char>(*p)])
                ++p;
            m_out.appendUnchecked(run, p - run);
            if (p == end)
                break;
            const auto c = static_cast<unsigned char>(*p++);
            m_out.putUnchecked('\\');
            m_out.putUnchecked(escapes[c]);
            if (escapes[c] == 'u') {
                m_out.appendUnchecked("00", 2);
                m_out.putUnchecked(hexDigits[c >> 4]);
                m_out.putUnchecked(hexDigits[c & 0xF]);
            }
        }
    }

    // Upper-case hexadecimal in the 8-4-4-4-12 form, the octets in RFC 4122 order.
    void uuid(const QUuid& id)
    {
        std::array<unsigned char, 16> octets{};
        for (int i = 0; i < 4; ++i)
            octets[size_t(i)] = static_cast<unsigned char>(id.data1 >> (24 - 8 * i));
        octets[4] = static_cast<unsigned char>(id.data2 >> 8);
        octets[5] = static_cast<unsigned char>(id.data2);
        octets[6] = static_cast<unsigned char>(id.data3 >> 8);
        octets[7] = static_cast<unsigned char>(id.data3);
        std::copy(std::begin(id.data4), std::end(id.data4), octets.begin() + 8);
        m_out.reserve(38);
        m_out.putUnchecked('"');
        for (size_t i = 0; i < octets.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                m_out.putUnchecked('-');
            m_out.putUnchecked(hexDigits[octets[i] >> 4]);
            m_out.putUnchecked(hexDigits[octets[i] & 0xF]);
        }
        m_out.putUnchecked('"');
    }

    void channel(Channel channel)
    {
        const QByteArray& raw = rawUtf8(channel);
        m_out.reserve(raw.size() + 2);
        m_out.putUnchecked('"');
        m_out.appendUnchecked(raw.constData(), raw.size());
        m_out.putUnchecked('"');
    }

    void boolean(bool value)
    {
        if (value)
            m_out.append("true");
        else
            m_out.append("false");
    }

    template <typename Number> void number(Number value)
    {
        char digits[32];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
        m_out.append(digits, written.ptr - digits);
    }

    // The shortest digits that read back as the same double. Infinities and NaN have no JSON
    // form. Negative zero keeps a fraction so that it reads back as a double, sign and all.
    bool instant(Instant at)
    {
        const double seconds = at.sinceReference;
        if (!std::isfinite(seconds))
            return false;
        if (seconds == 0 && std::signbit(seconds))
            m_out.append("-0.0");
        else
            number(seconds);
        return true;
    }

    void rule(const Repeat& rule)
    {
        m_out.append(R"({")");
        m_out.append(caseName(rule.kind()), qsizetype(std::strlen(caseName(rule.kind()))));
        if (rule.kind() == Kind::weekly) {
            m_out.append(R"(":{"_0":[)");
            bool first = true;
            for (int day : rule.days()) {
                if (!first)
                    m_out.append(",");
                first = false;
                number(day);
            }
            m_out.append("]}}");
        } else if (rule.kind() == Kind::everyDays) {
            m_out.append(R"(":{"_0":)");
            number(rule.n());
            m_out.append("}}");
        } else {
            m_out.append(R"(":{}})");
        }
    }

    void recipient(const Recipient& recipient)
    {
        m_out.append(R"({"id":)");
        uuid(recipient.id);
        m_out.append(R"(,"name":)");
        text(recipient.name);
        m_out.append(R"(,"address":)");
        text(recipient.address);
        m_out.append(R"(,"isGroup":)");
        boolean(recipient.isGroup);
        m_out.append("}");
    }

    bool message(const PlannedMessage& message)
    {
        m_out.append(R"({"id":)");
        uuid(message.id);
        m_out.append(R"(,"title":)");
        text(message.title);
        m_out.append(R"(,"channel":)");
        channel(message.channel);
        m_out.append(R"(,"recipients":[)");
        for (qsizetype i = 0; i < message.recipients.size(); ++i) {
            if (i > 0)
                m_out.append(",");
            recipient(message.recipients[i]);
        }
        m_out.append(R"(],"text":)");
        text(message.text);
        m_out.append(R"(,"start":)");
        if (!instant(message.start))
            return false;
        m_out.append(R"(,"rule":)");
        rule(message.rule);
        m_out.append(R"(,"paused":)");
        boolean(message.paused);
        if (message.lastSent) {
            m_out.append(R"(,"lastSent":)");
            if (!instant(*message.lastSent))
                return false;
        }
        m_out.append(R"(,"subject":)");
        text(message.subject);
        m_out.append("}");
        return true;
    }

    bool cachedMessage(const PlannedMessage& message)
    {
        if (!m_cache)
            return this->message(message);
        const qsizetype from = m_out.size();
        if (const std::optional<QByteArrayView> known = m_cache->reuse(message, from)) {
            m_out.append(known->data(), known->size());
            return true;
        }
        if (!this->message(message))
            return false;
        m_cache->remember(message, from, m_out.size() - from);
        return true;
    }

    bool entry(const LogEntry& entry)
    {
        m_out.append(R"({"id":)");
        uuid(entry.id);
        m_out.append(R"(,"at":)");
        if (!instant(entry.at))
            return false;
        m_out.append(R"(,"title":)");
        text(entry.title);
        m_out.append(R"(,"to":)");
        text(entry.to);
        m_out.append(R"(,"channel":)");
        channel(entry.channel);
        m_out.append(R"(,"ok":)");
        boolean(entry.ok);
        // Written only when set, so that files without it read as they always did.
        if (entry.waiting) {
            m_out.append(R"(,"waiting":)");
            boolean(true);
        }
        m_out.append(R"(,"note":)");
        text(entry.note);
        // The later looks' members, likewise only when set.
        if (entry.row)
            row(*entry.row);
        if (!entry.settles.isNull()) {
            m_out.append(R"(,"settles":)");
            uuid(entry.settles);
        }
        m_out.append("}");
        return true;
    }

    void row(const WaitingRow& row)
    {
        m_out.append(R"(,"row":{)");
        if (row.phone) {
            m_out.append(R"("phone":)");
            text(*row.phone);
            m_out.append(",");
        }
        if (row.chatName) {
            m_out.append(R"("chat":)");
            text(*row.chatName);
            m_out.append(",");
        }
        m_out.append(R"("shown":)");
        text(row.shown);
        m_out.append(R"(,"alike":)");
        number(row.alike);
        m_out.append("}");
    }

    Output m_out;
    EncodingCache* m_cache;
    static constexpr qsizetype chunkUnits = 16384;

    QStringEncoder m_toUtf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> m_utf8 = std::vector<char>(size_t(m_toUtf8.requiredSpace(chunkUnits)));
};

} // namespace

namespace {

bool encodeInto(const Saved& saved, QByteArray& bytes, EncodingCache* cache)
{
    try {
        Encoder encoder(bytes, cache);
        const bool encoded = encoder.saved(saved);
        encoder.finish();
        return encoded;
    } catch (const std::bad_alloc&) {
        // Memory ran out (a text of a gigabyte, say): a failed save, like a failed write. What
        // was reserved on the way is given back at once.
        bytes = QByteArray();
        return false;
    }
}

// A plan that grew by many messages at once (an import) gets its room up front: growing by
// doubling would copy what is already written, and touch fresh memory, a dozen times over.
void makeRoom(QByteArray& bytes, qsizetype previous, qsizetype encoded, qsizetype messages)
{
    constexpr qsizetype typicalMessage = 512;
    const qsizetype added = messages - encoded;
    if (added <= 0)
        return;
    const qsizetype perMessage = encoded > 0 ? previous / encoded : typicalMessage;
    bytes.reserve(previous + added * std::max(perMessage, typicalMessage / 4));
}

} // namespace

bool encode(const Saved& saved, QByteArray& bytes)
{
    return encodeInto(saved, bytes, nullptr);
}

bool encode(const Saved& saved, QByteArray& bytes, EncodingCache& cache)
{
    const qsizetype previous = bytes.size();
    cache.begin(bytes, saved.messages.size());
    makeRoom(bytes, previous, cache.size(), saved.messages.size());
    if (!encodeInto(saved, bytes, &cache)) {
        cache.forget();
        return false;
    }
    cache.finish(bytes, saved.messages.size());
    return true;
}

std::optional<QByteArray> encode(const Saved& saved)
{
    QByteArray bytes;
    if (!encode(saved, bytes))
        return std::nullopt;
    return bytes;
}

} // namespace PlanFile
