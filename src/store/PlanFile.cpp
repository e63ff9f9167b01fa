/*
 * Turns a Saved, with its messages and its log, into compact JSON and back. Writing is one pass:
 * Encoder appends to an Output laid over the caller's array, gives up at an instant that is not
 * finite, and needs its finish() called to trim the array. Reading goes in stages: parse() checks
 * the bytes and lets RapidJSON drive Events, which fills a Document, and Walker then copies the
 * records out of it. The member names stand as literals on both sides, so renaming one means
 * changing the writer and the reader together. A failed read gives a DecodeError with a text and,
 * for a fault below the root, a path.
 */
#include "store/PlanFile.h"

#include <QStringEncoder>

// Every x86-64 processor has SSE2; RapidJSON then skips whitespace 16 bytes at a time, within
// the bounds of the input.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <set>
#include <vector>

namespace PlanFile {
namespace {

using rapidjson::SizeType;
using rapidjson::Value;
using Kind = Repeat::Kind;

// Ties a repeat kind to its name in the file. Writer and reader both go through the one table
// below, so a spelling is changed in a single place.
struct Case {
    const char* name;
    Kind kind;
};

// The member names of the repeat rule's cases, which are also their stored form.
constexpr std::array<Case, 6> cases{{{"never", Kind::never},
                                     {"daily", Kind::daily},
                                     {"weekly", Kind::weekly},
                                     {"monthly", Kind::monthly},
                                     {"yearly", Kind::yearly},
                                     {"everyDays", Kind::everyDays}}};

// A kind without a row in the table is written as "never", so a new kind needs its row there or
// its rule is lost on saving.
const char* caseName(Kind kind)
{
    for (const Case& c : cases) {
        if (c.kind == kind)
            return c.name;
    }
    return "never";
}

// The channels' raw values as UTF-8, compared and written without a conversion per record.
const QByteArray& rawUtf8(Channel channel)
{
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid. The channel's numeric value is the index, which requires the values to run from 0 to
    // one less than the number of cases.
    static const auto raw = [] {
        std::array<QByteArray, Channels::allCases.size()> all;
        for (Channel c : Channels::allCases)
            all[size_t(c)] = Channels::rawValue(c).toUtf8();
        return all;
    }();
    return raw[size_t(channel)];
}

// ---- Writing
//
// The file's shape is fixed, so it is written directly: structure as literal text, strings
// escaped in runs, numbers by std::to_chars, which gives the shortest digits that read back as
// the same double.

// Appends to a QByteArray, using its capacity as it stands and keeping it when done.
class Output {
public:
    // Stretches the array to its whole capacity, or to 4096 bytes if that is more, so that the
    // spare room can be written through plain pointers. Old content is overwritten from the start,
    // and until finish() the array's size says nothing about how much was written.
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

    // The data must not lie in the output itself, because reserve() may move the buffer before the
    // copy is made.
    void append(const char* data, qsizetype size)
    {
        reserve(size);
        appendUnchecked(data, size);
    }
    // For string literals: N counts the terminating NUL, so "]}}" arrives with N = 4 and three
    // bytes are copied. A partly filled char array must go through the overload with a size
    // instead.
    template <size_t N> void append(const char (&text)[N]) { append(text, N - 1); }

    // Cuts the array to what was written; the capacity stays for the next time.
    void finish() { m_bytes.resize(m_end - m_begin); }

private:
    // Doubling keeps the number of reallocations small; a request larger than that gets exactly
    // what it needs. With 4000 of 4096 bytes used, asking for 200 gives 8192, while asking for
    // 10000 gives 14000.
    void grow(qsizetype count)
    {
        const qsizetype used = m_end - m_begin;
        m_bytes.resize(std::max(m_bytes.size() * 2, used + count));
        // The resize may have moved the bytes, so all three pointers are taken anew and the write
        // position is carried over as an offset.
        m_begin = m_bytes.data();
        m_end = m_begin + used;
        m_limit = m_begin + m_bytes.size();
    }

    // Borrowed, not owned: the array must outlive this object, and nobody else may resize it while
    // the pointers below are in use.
    QByteArray& m_bytes;
    char* m_begin;
    char* m_end;
    char* m_limit;
};

// For each byte, what follows the backslash when it must be escaped: '"' and '\\' as themselves,
// the common control characters by letter, the other control characters as \u00XX ('u'); 0 for
// every byte that stands as it is.
constexpr std::array<char, 256> escapes = [] {
    // Starts as all zeros, the mark of a plain byte. Bytes from 0x80 up keep it, so multi-byte
    // UTF-8 sequences are written unescaped.
    std::array<char, 256> table{};
    // This has to come before the letters below, which overwrite the entries of five of these
    // control characters.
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

// Writes the records piece by piece in a fixed member order. The functions that return bool fail
// only because of instant(); the false is passed straight up, and the output then ends in the
// middle of a record.
class Encoder {
public:
    explicit Encoder(QByteArray& bytes) : m_out(bytes) {}

    bool saved(const Saved& saved)
    {
        m_out.append(R"({"messages":[)");
        for (qsizetype i = 0; i < saved.messages.size(); ++i) {
            if (i > 0)
                m_out.append(",");
            if (!message(saved.messages[i]))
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
    // UTF-8 through one buffer that is reused, then escaped in runs of plain bytes.
    void text(QStringView text)
    {
        // requiredSpace() gives an upper bound for the UTF-8 length, so the conversion fits; how
        // much was really written is known from the end pointer that appendToBuffer() returns.
        m_utf8.resize(size_t(m_toUtf8.requiredSpace(text.size())));
        const char* p = m_utf8.data();
        const char* end = m_toUtf8.appendToBuffer(m_utf8.data(), text);
        m_out.reserve(2 + 6 * (end - p));
        m_out.putUnchecked('"');
        while (p < end) {
            const char* run = p;
            // The cast matters where char is signed: a byte from 0x80 up would otherwise be a
            // negative index into the table.
            while (p < end && !escapes[static_cast<unsigned char>(*p)])
                ++p;
            // For a"b the first run is a, then come the backslash and the quote, and the second
            // run is b. The run is empty when two escaped bytes are adjacent.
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
        m_out.putUnchecked('"');
    }

    // Upper-case hexadecimal in the 8-4-4-4-12 form, the octets in RFC 4122 order.
    void uuid(const QUuid& id)
    {
        std::array<unsigned char, 16> octets{};
        // Shifting takes the most significant byte first whatever the machine's byte order:
        // 0x12345678 gives 12, 34, 56, 78.
        for (int i = 0; i < 4; ++i)
            octets[size_t(i)] = static_cast<unsigned char>(id.data1 >> (24 - 8 * i));
        octets[4] = static_cast<unsigned char>(id.data2 >> 8);
        octets[5] = static_cast<unsigned char>(id.data2);
        octets[6] = static_cast<unsigned char>(id.data3 >> 8);
        octets[7] = static_cast<unsigned char>(id.data3);
        std::copy(std::begin(id.data4), std::end(id.data4), octets.begin() + 8);
        // 32 digits, four hyphens and two quotes.
        m_out.reserve(38);
        m_out.putUnchecked('"');
        for (size_t i = 0; i < octets.size(); ++i) {
            // Two digits are written per octet, so these hyphens fall after 8, 12, 16 and 20
            // digits.
            if (i == 4 || i == 6 || i == 8 || i == 10)
                m_out.putUnchecked('-');
            m_out.putUnchecked(hexDigits[octets[i] >> 4]);
            m_out.putUnchecked(hexDigits[octets[i] & 0xF]);
        }
        m_out.putUnchecked('"');
    }

    // The raw value is copied without escaping, so no channel's raw value may contain a quote, a
    // backslash or a control character.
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
        // The shortest form of a double takes at most 24 characters and a 64-bit integer at most
        // 20, so the conversion cannot run out of room.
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

    // A rule is an object whose single member is named after its kind and holds an object in turn:
    // {"daily":{}}, {"weekly":{"_0":[2,4]}} or {"everyDays":{"_0":3}}. Walker::rule() expects
    // exactly this nesting.
    void rule(const Repeat& rule)
    {
        m_out.append(R"({")");
        m_out.append(caseName(rule.kind()), qsizetype(std::strlen(caseName(rule.kind()))));
        if (rule.kind() == Kind::weekly) {
            m_out.append(R"(":{"_0":[)");
            // The days are walked without an index, so a flag tells whether a comma is due. No
            // days at all gives an empty array, which reads back as an empty set.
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
        // The member is left out, not written as null, when there is no value; optionalInstant()
        // takes its absence as none.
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

    // One entry whose time is not finite makes the whole encoding fail; it is not skipped.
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
        m_out.append(R"(,"note":)");
        text(entry.note);
        m_out.append("}");
        return true;
    }

    Output m_out;
    // Stateless, so each string is converted on its own: half a surrogate pair at the end of one
    // text is not held over into the next.
    QStringEncoder m_toUtf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    // Grows to the longest text met so far and keeps that memory, so later texts need no
    // allocation of their own.
    std::vector<char> m_utf8;
};

// ---- Reading

// Far deeper than a plan file goes (six levels); a document nested deeper is refused while it is
// parsed, before it costs more than a bounded amount of memory.
constexpr int maxDepth = 512;

// Passes the reader's events on to the document. On the way it refuses absurd nesting, and it
// turns number literals into values itself: std::from_chars rounds every decimal form correctly,
// so an instant reads back as exactly the double that was written, and it reports what no
// double can hold instead of making it infinite.
class Events {
public:
    explicit Events(rapidjson::Document& document) : m_document(document) {}

    // Why the events were stopped, if they were.
    const QString& refusal() const { return m_refusal; }

    // The reader's handler interface.
    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    // With parseFlags the reader hands number literals to RawNumber(); the typed number events
    // complete the handler interface its template is compiled against.
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    // Tries the narrowest form first. "42" becomes an Int64; "9223372036854775808" is one past
    // that range and becomes a Uint64; "18446744073709551616" fits neither and becomes a double,
    // as does "3.0". "1e999" is beyond every form and is refused.
    bool RawNumber(const char* text, SizeType length, bool)
    {
        const char* end = text + length;
        // Without this test the integer conversions would take "3.5" for 3, since from_chars stops
        // at the first character it cannot use and still reports success.
        const bool whole =
            std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; });
        std::int64_t i;
        if (whole && std::from_chars(text, end, i).ec == std::errc())
            return m_document.Int64(i);
        std::uint64_t u;
        // A negative number too large for 64 bits fails here as well, because an unsigned
        // conversion accepts no minus sign, and it goes on to the double.
        if (whole && std::from_chars(text, end, u).ec == std::errc())
            return m_document.Uint64(u);
        double d;
        const auto [stop, error] = std::from_chars(text, end, d);
        if (error == std::errc() && stop == end)
            return m_document.Double(d);
        return refuse(QStringLiteral("The number %1 cannot be represented as a double.")
                          .arg(QLatin1StringView(text, length)));
    }
    // The copy flag is passed on so that the document takes its own copy of a string whose
    // characters last only as long as the event.
    bool String(const char* s, SizeType length, bool copy)
    {
        return m_document.String(s, length, copy);
    }
    bool Key(const char* s, SizeType length, bool copy) { return m_document.Key(s, length, copy); }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(SizeType count)
    {
        // Undoes the step in enter(), so the depth counts the containers that are open now, not
        // all that were seen.
        --m_depth;
        return m_document.EndObject(count);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(SizeType count)
    {
        --m_depth;
        return m_document.EndArray(count);
    }

private:
    // Counts the container before the document opens it: the 512th level is accepted, the 513th
    // refused.
    bool enter()
    {
        if (++m_depth <= maxDepth)
            return true;
        return refuse(QStringLiteral("The data is nested deeper than %1 levels.").arg(maxDepth));
    }

    // A handler that returns false makes the reader stop with a general termination error. The
    // reason is kept here so that parse() can report it in place of that error.
    bool refuse(QString why)
    {
        m_refusal = std::move(why);
        return false;
    }

    rapidjson::Document& m_document;
    int m_depth = 0;
    QString m_refusal;
};

// The names carry their article because they complete the sentence that mismatch() builds:
// "Expected an array but found a string."
QString typeName(const Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return QStringLiteral("null");
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return QStringLiteral("a Boolean");
    case rapidjson::kObjectType:
        return QStringLiteral("an object");
    case rapidjson::kArrayType:
        return QStringLiteral("an array");
    case rapidjson::kStringType:
        return QStringLiteral("a string");
    case rapidjson::kNumberType:
        return QStringLiteral("a number");
    }
    // The switch covers all the JSON types, so this only gives the function a value on every path.
    return {};
}

// Returns -1 for anything but a hexadecimal digit; the caller must test for it before combining
// two digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only the 36-character 8-4-4-4-12 form, hexadecimal digits in either case.
std::optional<QUuid> uuidFrom(QByteArrayView form)
{
    // The loop below relies on this length: its last pair is read at positions 34 and 35.
    if (form.size() != 36)
        return std::nullopt;
    std::array<char, 16> octets;
    size_t n = 0;
    // The index steps over pairs and skips one extra character at each hyphen: 0, 2, 4, 6, then 9
    // and 11, 14 and 16, 19 and 21, and 24 to 34. That makes 16 pairs, which fill the octets
    // exactly.
    for (qsizetype i = 0; i < form.size(); i += 2) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (form[i] != '-')
                return std::nullopt;
            ++i;
        }
        const int high = hexValue(form[i]);
        const int low = hexValue(form[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        octets[n++] = char(high << 4 | low);
    }
    return QUuid::fromRfc4122(QByteArrayView(octets.data(), qsizetype(octets.size())));
}

// RFC 3629 (Unicode's table of well-formed sequences): no overlong forms, no surrogates, nothing
// past U+10FFFF. Runs of ASCII are passed eight bytes at a time.
bool isUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        std::uint64_t eight;
        // The length is tested before eight bytes are read, and memcpy is used because the
        // position need not be aligned. The mask keeps the top bit of each byte, so one non-ASCII
        // byte among the eight sends them down the slower path below.
        if (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080u) == 0)) {
            p += 8;
            continue;
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The values for a four-byte sequence with an unrestricted second byte; the tests below
        // narrow them by the lead byte.
        int length = 4;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // What matches none of these ranges cannot start a character: 0x80 to 0xBF are
        // continuation bytes, 0xC0 and 0xC1 would only give overlong forms, and anything above
        // 0xF4 lies past the last code point.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead < 0xF0 || lead > 0xF4)
            return false;
        // Only the second byte needs a special range. E0 80 would begin an overlong form, ED A0 a
        // surrogate, F0 80 another overlong form, and F4 90 a code point past U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
        // The length comes first, so a sequence cut off by the end of the input is refused before
        // any of its missing bytes is read.
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += length;
    }
    return true;
}

// For the kinds that store nothing in their payload. rulePayload() deals with weekly and everyDays
// before calling this, so the default stands for never.
Repeat withoutPayload(Kind kind)
{
    switch (kind) {
    case Kind::daily:
        return Repeat::daily();
    case Kind::monthly:
        return Repeat::monthly();
    case Kind::yearly:
        return Repeat::yearly();
    default:
        return Repeat::never();
    }
}

// Reads the records out of a parsed document. The first fault stops the walk: every later read
// returns nothing at once, and the readers on the way back up prefix the fault's path.
class Walker {
public:
    // Both members are asked for before the one check: if the messages failed, field() returns at
    // once for the log and the first fault is kept.
    std::optional<Saved> saved(const Value& root)
    {
        if (!root.IsObject())
            return mismatch("an object", root);
        auto messages = field(root, "messages", &Walker::messages);
        auto log = field(root, "log", &Walker::entries);
        if (failed())
            return std::nullopt;
        return Saved{std::move(*messages), std::move(*log)};
    }

    // An empty text means that nothing has failed, so every fault must be given a text that is not
    // empty. The path grows from the innermost place outwards.
    DecodeError error;

private:
    bool failed() const { return !error.text.isEmpty(); }

    std::nullopt_t fail(QString text)
    {
        error.text = std::move(text);
        return std::nullopt;
    }

    std::nullopt_t mismatch(const char* expected, const Value& found)
    {
        return fail(QStringLiteral("Expected %1 but found %2.")
                        .arg(QLatin1StringView(expected), typeName(found)));
    }

    // Puts a member name or an index ("[3]") in front of the path of the fault.
    std::nullopt_t inside(QString place)
    {
        // A dot separates names but not a name from an index. A wrong second weekday builds up as
        // [1], _0[1], weekly._0[1], rule.weekly._0[1], [0].rule.weekly._0[1] and at last
        // messages[0].rule.weekly._0[1].
        if (!error.path.isEmpty() && !error.path.startsWith(u'['))
            place += u'.';
        error.path.prepend(place);
        return std::nullopt;
    }

    // A member that must be there and not null, read by `read`.
    template <typename T>
    std::optional<T> field(const Value& object, const char* name,
                           std::optional<T> (Walker::*read)(const Value&))
    {
        if (failed())
            return std::nullopt;
        // Finds the first member of that name, so a later duplicate is ignored. Members that no
        // reader asks for are passed over without a fault.
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd() || found->value.IsNull()) {
            fail(QStringLiteral("The required member is missing or null."));
            return inside(QLatin1StringView(name));
        }
        auto result = (this->*read)(found->value);
        if (!result)
            return inside(QLatin1StringView(name));
        return result;
    }

    // Reads the elements in order and gives up at the first bad one, whose index goes into the
    // path; no partial list is returned. An empty array gives an empty list.
    template <typename T>
    std::optional<QList<T>> list(const Value& value, std::optional<T> (Walker::*read)(const Value&))
    {
        if (!value.IsArray())
            return mismatch("an array", value);
        QList<T> items;
        items.reserve(value.Size());
        for (SizeType i = 0; i < value.Size(); ++i) {
            auto item = (this->*read)(value[i]);
            if (!item)
                return inside(QStringLiteral("[%1]").arg(i));
            items.append(std::move(*item));
        }
        return items;
    }

    std::optional<QList<PlannedMessage>> messages(const Value& v)
    {
        return list(v, &Walker::message);
    }
    std::optional<QList<Recipient>> recipients(const Value& v)
    {
        return list(v, &Walker::recipient);
    }
    std::optional<QList<LogEntry>> entries(const Value& v) { return list(v, &Walker::entry); }

    std::optional<QString> text(const Value& value)
    {
        if (!value.IsString())
            return mismatch("a string", value);
        return QString::fromUtf8(value.GetString(), qsizetype(value.GetStringLength()));
    }

    std::optional<bool> boolean(const Value& value)
    {
        if (!value.IsBool())
            return mismatch("a Boolean", value);
        return value.GetBool();
    }

    // Any JSON number: integers, fractions, exponents, negatives.
    std::optional<Instant> instant(const Value& value)
    {
        if (!value.IsNumber())
            return mismatch("a number", value);
        // Works for integers too, which is needed because the writer gives 5.0 as 5 and that is
        // parsed as an integer.
        return Instant{value.GetDouble()};
    }

    // Optional: absent and null both mean none.
    std::optional<std::optional<Instant>> optionalInstant(const Value& object, const char* name)
    {
        const auto found = object.FindMember(name);
        // The outer optional tells whether reading succeeded, the inner one whether there is a
        // value. This returns a success that holds none; a plain nullopt would mean a fault.
        if (found == object.MemberEnd() || found->value.IsNull())
            return std::optional<Instant>();
        auto result = instant(found->value);
        if (!result)
            return inside(QLatin1StringView(name));
        return result;
    }

    // A whole number that fits 64 bits, whichever form it is written in (3, 3.0, 3e0).
    std::optional<std::int64_t> integer(const Value& value)
    {
        if (!value.IsNumber())
            return mismatch("an integer", value);
        if (value.IsInt64())
            return value.GetInt64();
        constexpr double limit = 9223372036854775808.0; // 2^63
        const double d = value.GetDouble();
        // The range is tested before the cast, which is undefined for a value that does not fit.
        // The upper bound is strict because 2^63 itself is one too many, while -2^63 still fits.
        // 3e0 passes as 3 and 3.5 fails on its fraction; a Uint64 is not a double and fails too.
        if (value.IsDouble() && std::trunc(d) == d && d >= -limit && d < limit)
            return std::int64_t(d);
        return fail(QStringLiteral("The number is not a whole number that fits 64 bits."));
    }

    // Weekday members outside int's range cannot name a weekday, like any member outside 1 to 7;
    // they are kept as the nearest int so that they stay members that never match.
    std::optional<int> weekday(const Value& value)
    {
        const auto n = integer(value);
        if (!n)
            return std::nullopt;
        // 3000000000 becomes 2147483647, for example.
        return int(std::clamp<std::int64_t>(*n, INT_MIN, INT_MAX));
    }

    std::optional<std::set<int>> weekdays(const Value& value)
    {
        const auto days = list(value, &Walker::weekday);
        if (!days)
            return std::nullopt;
        // The set drops duplicates and sorts: [3,1,3] becomes 1 and 3.
        return std::set<int>(days->begin(), days->end());
    }

    std::optional<QUuid> uuid(const Value& value)
    {
        if (!value.IsString())
            return mismatch("a UUID string", value);
        const auto id =
            uuidFrom(QByteArrayView(value.GetString(), qsizetype(value.GetStringLength())));
        if (!id)
            return fail(QStringLiteral("Attempted to decode UUID from invalid UUID string."));
        return id;
    }

    std::optional<Channel> channel(const Value& value)
    {
        if (!value.IsString())
            return mismatch("a string", value);
        const QByteArrayView raw(value.GetString(), qsizetype(value.GetStringLength()));
        // The match is exact, byte for byte and with regard to case.
        for (Channel c : Channels::allCases) {
            if (rawUtf8(c) == raw)
                return c;
        }
        return fail(QStringLiteral("Cannot initialize Channel from invalid String value %1.")
                        .arg(QString::fromUtf8(raw)));
    }

    std::optional<Repeat> rule(const Value& value)
    {
        if (!value.IsObject())
            return mismatch("an object", value);
        // Both pointers lead into existing data, the table and the document, and are set exactly
        // when the count is above zero.
        const Case* found = nullptr;
        const Value* payload = nullptr;
        int count = 0;
        for (const auto& member : value.GetObject()) {
            const QByteArrayView name(member.name.GetString(),
                                      qsizetype(member.name.GetStringLength()));
            for (const Case& c : cases) {
                if (name == QByteArrayView(c.name)) {
                    ++count;
                    found = &c;
                    payload = &member.value;
                }
            }
        }
        // Only names from the table are counted, so unknown members beside the one case do no
        // harm. An empty object gives 0, and two cases, or one case given twice, give 2. Passing
        // this test also means that the two pointers are set.
        if (count != 1)
            return fail(QStringLiteral("Invalid number of keys found, expected one."));
        auto result = rulePayload(found->kind, *payload);
        if (!result)
            return inside(QLatin1StringView(found->name));
        return result;
    }

    // Even a kind without a value must come with an object, whose members are then not looked at.
    // The path gets "_0" from field() here and the case's name from rule() afterwards.
    std::optional<Repeat> rulePayload(Kind kind, const Value& value)
    {
        if (!value.IsObject())
            return mismatch("an object", value);
        if (kind == Kind::weekly) {
            auto days = field(value, "_0", &Walker::weekdays);
            if (!days)
                return std::nullopt;
            return Repeat::weekly(std::move(*days));
        }
        if (kind == Kind::everyDays) {
            const auto n = field(value, "_0", &Walker::integer);
            if (!n)
                return std::nullopt;
            return Repeat::everyDays(*n);
        }
        return withoutPayload(kind);
    }

    // Records are built whole at the end, so a fresh id is never drawn only to be replaced.
    std::optional<Recipient> recipient(const Value& value)
    {
        if (!value.IsObject())
            return mismatch("an object", value);
        auto id = field(value, "id", &Walker::uuid);
        auto name = field(value, "name", &Walker::text);
        auto address = field(value, "address", &Walker::text);
        auto isGroup = field(value, "isGroup", &Walker::boolean);
        // The fields are dereferenced only after this check: field() returns nothing only when a
        // fault is recorded, so without one all of them hold values.
        if (failed())
            return std::nullopt;
        return Recipient{.id = *id,
                         .name = std::move(*name),
                         .address = std::move(*address),
                         .isGroup = *isGroup};
    }

    std::optional<PlannedMessage> message(const Value& value)
    {
        if (!value.IsObject())
            return mismatch("an object", value);
        auto id = field(value, "id", &Walker::uuid);
        auto title = field(value, "title", &Walker::text);
        auto channel = field(value, "channel", &Walker::channel);
        auto recipients = field(value, "recipients", &Walker::recipients);
        auto text = field(value, "text", &Walker::text);
        auto start = field(value, "start", &Walker::instant);
        auto rule = field(value, "rule", &Walker::rule);
        auto paused = field(value, "paused", &Walker::boolean);
        // optionalInstant() does not look for an earlier fault itself, as field() does. Calling it
        // after one could replace the first fault's text and put a wrong name in front of its
        // path.
        auto lastSent = failed() ? std::nullopt : optionalInstant(value, "lastSent");
        auto subject = field(value, "subject", &Walker::text);
        if (failed())
            return std::nullopt;
        return PlannedMessage{.id = *id,
                              .title = std::move(*title),
                              .channel = *channel,
                              .recipients = std::move(*recipients),
                              .text = std::move(*text),
                              .start = *start,
                              .rule = std::move(*rule),
                              .paused = *paused,
                              .lastSent = *lastSent,
                              .subject = std::move(*subject)};
    }

    // Every member of a log entry is required, in contrast to a message, where lastSent may be
    // absent.
    std::optional<LogEntry> entry(const Value& value)
    {
        if (!value.IsObject())
            return mismatch("an object", value);
        auto id = field(value, "id", &Walker::uuid);
        auto at = field(value, "at", &Walker::instant);
        auto title = field(value, "title", &Walker::text);
        auto to = field(value, "to", &Walker::text);
        auto channel = field(value, "channel", &Walker::channel);
        auto ok = field(value, "ok", &Walker::boolean);
        auto note = field(value, "note", &Walker::text);
        if (failed())
            return std::nullopt;
        return LogEntry{.id = *id,
                        .at = *at,
                        .title = std::move(*title),
                        .to = std::move(*to),
                        .channel = *channel,
                        .ok = *ok,
                        .note = std::move(*note)};
    }
};

// Iterative: nesting costs heap, never call stack. Numbers come as text, for Events to convert.
// (UTF-8 is checked beforehand, in one pass.)
constexpr unsigned parseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Returns either a whole document or the reason there is none; these faults carry no path. Empty
// input passes the first two checks and is refused by the reader.
std::variant<rapidjson::Document, DecodeError> parse(QByteArrayView bytes)
{
    // JSON has no place for a raw NUL, and the reader would take one for the end of the text.
    const void* nul =
        bytes.isEmpty() ? nullptr : std::memchr(bytes.data(), 0, size_t(bytes.size()));
    if (nul) {
        const auto at = static_cast<const char*>(nul) - bytes.data();
        return DecodeError{{},
                           QStringLiteral("The data is not valid JSON: a NUL character "
                                          "at offset %1.")
                               .arg(at)};
    }
    if (!isUtf8(bytes))
        return DecodeError{{}, QStringLiteral("The data is not valid UTF-8.")};
    rapidjson::MemoryStream memory(bytes.data(), size_t(bytes.size()));
    // Also passes over a UTF-8 byte order mark.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    QString refusal;
    // Populate() calls this with the document, which collects the events on its stack and takes
    // over the finished root only if this returns true. The refusal is copied out because the
    // Events object ends with the call.
    auto generate = [&](rapidjson::Document& document) {
        Events events(document);
        result = reader.Parse<parseFlags>(stream, events);
        refusal = events.refusal();
        return !result.IsError();
    };
    rapidjson::Document document;
    document.Populate(generate);
    // Comes before the general error: a refusal also leaves the result in error, but with a
    // message that does not tell why.
    if (!refusal.isEmpty())
        return DecodeError{{}, refusal};
    if (result.IsError())
        return DecodeError{{},
                           QStringLiteral("The data is not valid JSON: %1 (offset %2).")
                               .arg(QLatin1StringView(GetParseError_En(result.Code())))
                               .arg(result.Offset())};
    return document;
}

} // namespace

// On false the array holds the text up to the point of failure, so its content must not be used as
// a plan.
bool encode(const Saved& saved, QByteArray& bytes)
{
    Encoder encoder(bytes);
    const bool encoded = encoder.saved(saved);
    // Needed after a failure as well, since the array is still stretched to its full room and its
    // tail was not written.
    encoder.finish();
    return encoded;
}

// Starts from an empty array, so a partial text is dropped on failure and is not seen by the
// caller.
std::optional<QByteArray> encode(const Saved& saved)
{
    QByteArray bytes;
    if (!encode(saved, bytes))
        return std::nullopt;
    return bytes;
}

// Gives either the whole plan or the first fault, not a partly read plan.
Decoded decode(QByteArrayView bytes)
{
    auto parsed = parse(bytes);
    if (auto* error = std::get_if<DecodeError>(&parsed))
        return std::move(*error);
    Walker walker;
    // The parsed document must stay alive during the walk, which reads straight from its values;
    // the result holds copies, so the document can go afterwards.
    auto saved = walker.saved(std::get<rapidjson::Document>(parsed));
    if (!saved)
        return std::move(walker.error);
    return std::move(*saved);
}

} // namespace PlanFile
