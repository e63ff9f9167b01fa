#include "store/PlanFileParser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <QCoreApplication>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace PlanFile {
namespace {

using rapidjson::SizeType;
// Also passes over a UTF-8 byte order mark.
using Stream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;

// Far deeper than a plan file goes (six levels); a document nested deeper is refused while it is
// parsed, before it costs more than a bounded amount of memory.
constexpr int maxDepth = 512;

// Passes the reader's events on to the document. On the way it refuses absurd nesting, and it
// turns number literals into values itself: std::from_chars rounds every decimal form correctly,
// so an instant reads back as exactly the double that was written, and it reports what no
// double can hold instead of making it infinite.
// It also refuses a lone low-surrogate escape ("\udc00"): the reader refuses a lone high one but
// writes a low one out as the UTF-8 form of a surrogate, which is no text.
class Events {
public:
    Events(rapidjson::Document& document, const Stream& stream)
        : m_document(document), m_stream(stream)
    {}

    // Why the events were stopped, if they were.
    const QString& refusal() const { return m_refusal; }

    // The reader's handler interface.
    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* text, SizeType length, bool)
    {
        const char* end = text + length;
        const bool whole =
            std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; });
        std::int64_t i;
        if (whole && std::from_chars(text, end, i).ec == std::errc())
            return m_document.Int64(i);
        std::uint64_t u;
        if (whole && std::from_chars(text, end, u).ec == std::errc())
            return m_document.Uint64(u);
        double d;
        const auto [stop, error] = std::from_chars(text, end, d);
        if (error == std::errc() && stop == end)
            return m_document.Double(d);
        return refuse(QCoreApplication::translate(
                          "PlanFile", "The number %1 cannot be represented as a double.")
                          .arg(QLatin1StringView(text, length)));
    }
    bool String(const char* s, SizeType length, bool copy)
    {
        return isText(s, length) && m_document.String(s, length, copy);
    }
    bool Key(const char* s, SizeType length, bool copy)
    {
        return isText(s, length) && m_document.Key(s, length, copy);
    }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(SizeType count)
    {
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
    bool enter()
    {
        if (++m_depth <= maxDepth)
            return true;
        return refuse(
            QCoreApplication::translate("PlanFile", "The data is nested deeper than %1 levels.")
                .arg(maxDepth));
    }

    // The input is valid UTF-8 and the reader pairs every high surrogate, so the only surrogate
    // a string can hold is a lone low one from an escape: ED A0 to ED BF in UTF-8.
    bool isText(const char* s, SizeType length)
    {
        const char* end = s + length;
        const char* p = s;
        while ((p = static_cast<const char*>(std::memchr(p, 0xED, size_t(end - p))))) {
            if (end - p > 1 && static_cast<unsigned char>(p[1]) >= 0xA0)
                return refuse(QCoreApplication::translate(
                                  "PlanFile", "The data is not valid JSON: a lone low surrogate "
                                              "escape in the string that ends at offset %1.")
                                  .arg(m_stream.Tell()));
            ++p;
        }
        return true;
    }

    bool refuse(QString why)
    {
        m_refusal = std::move(why);
        return false;
    }

    rapidjson::Document& m_document;
    const Stream& m_stream;
    int m_depth = 0;
    QString m_refusal;
};

// RFC 3629 (Unicode's table of well-formed sequences): no overlong forms, no surrogates, nothing
// past U+10FFFF. Runs of ASCII are passed eight bytes at a time.
bool isUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        std::uint64_t eight;
        if (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080u) == 0)) {
            p += 8;
            continue;
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 4;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead < 0xF0 || lead > 0xF4)
            return false;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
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

// Iterative: nesting costs heap, never call stack. Numbers come as text, for Events to convert.
// (UTF-8 is checked beforehand, in one pass.)
constexpr unsigned parseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

} // namespace

std::variant<rapidjson::Document, DecodeError> parse(QByteArrayView bytes)
{
    // JSON has no place for a raw NUL, and the reader would take one for the end of the text.
    const void* nul =
        bytes.isEmpty() ? nullptr : std::memchr(bytes.data(), 0, size_t(bytes.size()));
    if (nul) {
        const auto at = static_cast<const char*>(nul) - bytes.data();
        return DecodeError{
            {},
            QCoreApplication::translate("PlanFile", "The data is not valid JSON: a NUL character "
                                                    "at offset %1.")
                .arg(at)};
    }
    if (!isUtf8(bytes))
        return DecodeError{{},
                           QCoreApplication::translate("PlanFile", "The data is not valid UTF-8.")};
    rapidjson::MemoryStream memory(bytes.data(), size_t(bytes.size()));
    Stream stream(memory);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    QString refusal;
    auto generate = [&](rapidjson::Document& document) {
        Events events(document, stream);
        result = reader.Parse<parseFlags>(stream, events);
        refusal = events.refusal();
        return !result.IsError();
    };
    rapidjson::Document document;
    document.Populate(generate);
    if (!refusal.isEmpty())
        return DecodeError{{}, refusal};
    if (result.IsError())
        return DecodeError{
            {},
            QCoreApplication::translate("PlanFile", "The data is not valid JSON: %1 (offset %2).")
                .arg(QLatin1StringView(GetParseError_En(result.Code())))
                .arg(result.Offset())};
    return document;
}

} // namespace PlanFile
