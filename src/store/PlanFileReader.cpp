/*
 * Turns the bytes of a plan file into records, or into the first fault met together with its
 * place. decode hands the bytes to parse and lets one Walker descend the resulting document: list
 * readers call record readers, which fetch their members through field and its optional variants,
 * down to the readers of single values. An empty optional from a reader means that the shared
 * error is set; field then reads nothing more, and the levels on the way up put their places in
 * front of the path. A record is assembled only after its members have all been read.
 */
#include "store/PlanFile.h"
#include "store/PlanFileForms.h"
#include "store/PlanFileParser.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <QCoreApplication>
#include <QStringDecoder>
#include <set>

namespace PlanFile {
namespace {

using rapidjson::SizeType;
using rapidjson::Value;
using Kind = Repeat::Kind;

// Names the JSON type for the "found" half of mismatch's message. False and true are separate
// types in RapidJSON but share one phrase; null is JSON's own word and is not translated.
QString typeName(const Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return QStringLiteral("null");
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return QCoreApplication::translate("PlanFile", "a Boolean");
    case rapidjson::kObjectType:
        return QCoreApplication::translate("PlanFile", "an object");
    case rapidjson::kArrayType:
        return QCoreApplication::translate("PlanFile", "an array");
    case rapidjson::kStringType:
        return QCoreApplication::translate("PlanFile", "a string");
    case rapidjson::kNumberType:
        return QCoreApplication::translate("PlanFile", "a number");
    }
    return {};
}

// The value 0 to 15 of a hexadecimal digit, or -1 for another character, which uuidFrom detects by
// its sign: 'b' gives 11, '-' gives -1.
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
    // The exact length also bounds the loop below, whose last pair is read at 34 and 35.
    if (form.size() != 36)
        return std::nullopt;
    std::array<char, 16> octets;
    size_t n = 0;
    for (qsizetype i = 0; i < form.size(); i += 2) {
        // The hyphens stand where a pair of digits would otherwise start. At i = 8 the hyphen is
        // checked and skipped, the pair is read at 9 and 10, and the loop goes on at 11, so it
        // lands on the next hyphens at 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (form[i] != '-')
                return std::nullopt;
            ++i;
        }
        const int high = hexValue(form[i]);
        const int low = hexValue(form[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // High digit first: "7F" becomes 7 << 4 | 15 = 127. The 32 digits fill the 16 octets
        // exactly.
        octets[n++] = char(high << 4 | low);
    }
    return QUuid::fromRfc4122(QByteArrayView(octets.data(), qsizetype(octets.size())));
}

// Builds the kinds that carry no value. rulePayload deals with weekly and everyDays before calling
// this, so of the kinds in `cases` only never reaches the default.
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
    std::optional<Saved> saved(const Value& root)
    {
        // A root of another type gives a fault with an empty path, since no reader above this one
        // adds a place.
        if (!root.IsObject())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an object"), root);
        auto messages = field(root, "messages", &Walker::messages);
        auto log = field(root, "log", &Walker::entries);
        if (failed())
            return std::nullopt;
        // field returns nothing only once a fault is recorded, so the one failed() check covers
        // both optionals before they are dereferenced.
        return Saved{std::move(*messages), std::move(*log)};
    }

    // The first fault, meaningful only after a reader has returned nothing. It is not reset, so a
    // Walker serves one document.
    DecodeError error;

private:
    // The text alone marks a fault, because the path may rightly be empty. A text given to fail
    // must therefore not be empty.
    bool failed() const { return !error.text.isEmpty(); }

    // The returned std::nullopt converts to whichever optional the calling reader returns, so one
    // return statement records the fault and reports it. The path is left to the callers, through
    // inside.
    std::nullopt_t fail(QString text)
    {
        error.text = std::move(text);
        return std::nullopt;
    }

    // `expected` is an untranslated phrase: QT_TRANSLATE_NOOP at a call only marks it for the
    // translation tools, and the lookup happens here.
    std::nullopt_t mismatch(const char* expected, const Value& found)
    {
        return fail(QCoreApplication::translate("PlanFile", "Expected %1 but found %2.")
                        .arg(QCoreApplication::translate("PlanFile", expected), typeName(found)));
    }

    // Puts a member name or an index ("[3]") in front of the path of the fault.
    std::nullopt_t inside(QString place)
    {
        // Called from the innermost place outwards. A bad rule in the third message gives "rule",
        // then "[2].rule", then "messages[2].rule": a dot goes before a name but not before an
        // index.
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
        // A second fault would overwrite the text of the first and garble its path. Of several
        // faults in a record, the one reported is the first in the order of the calls, not in the
        // order of the file.
        if (failed())
            return std::nullopt;
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd() || found->value.IsNull()) {
            fail(
                QCoreApplication::translate("PlanFile", "The required member is missing or null."));
            return inside(QLatin1StringView(name));
        }
        auto result = (this->*read)(found->value);
        if (!result)
            return inside(QLatin1StringView(name));
        return result;
    }

    template <typename T>
    std::optional<QList<T>> list(const Value& value, std::optional<T> (Walker::*read)(const Value&))
    {
        if (!value.IsArray())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an array"), value);
        QList<T> items;
        items.reserve(value.Size());
        // A faulty item ends the list and drops the items read so far. An empty array gives an
        // empty list, not a fault.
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
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "a string"), value);
        const QByteArrayView bytes(value.GetString(), qsizetype(value.GetStringLength()));
        // QString::fromUtf8 drops a byte order mark at the start, which in a member is text.
        // The decoder that keeps it costs twice as much, so only such texts go through it.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            return m_keepingBom.decode(bytes);
        return QString::fromUtf8(bytes);
    }

    std::optional<bool> boolean(const Value& value)
    {
        if (!value.IsBool())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "a Boolean"), value);
        return value.GetBool();
    }

    // Any JSON number: integers, fractions, exponents, negatives.
    std::optional<Instant> instant(const Value& value)
    {
        if (!value.IsNumber())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "a number"), value);
        // GetDouble also converts whole numbers, which the parser stores as 64-bit integers, so 3
        // and 3.0 give the same instant.
        return Instant{value.GetDouble()};
    }

    // Optional: absent and null both mean false.
    std::optional<bool> optionalBoolean(const Value& object, const char* name)
    {
        if (failed())
            return std::nullopt;
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd() || found->value.IsNull())
            return false;
        // A member that is present must be a real Boolean: 0 is a fault, not false.
        auto result = boolean(found->value);
        if (!result)
            return inside(QLatin1StringView(name));
        return result;
    }

    // A member that may be absent or null (none), else read by `read`.
    template <typename T>
    std::optional<std::optional<T>> maybe(const Value& object, const char* name,
                                          std::optional<T> (Walker::*read)(const Value&))
    {
        if (failed())
            return std::nullopt;
        const auto found = object.FindMember(name);
        // The outer optional is engaged and the inner one empty, because absence is a result. A
        // std::nullopt here would tell the caller of a fault.
        if (found == object.MemberEnd() || found->value.IsNull())
            return std::optional<T>();
        auto result = (this->*read)(found->value);
        if (!result)
            return inside(QLatin1StringView(name));
        return std::optional<T>(std::move(*result));
    }

    // Optional: absent and null both mean none.
    std::optional<std::optional<Instant>> optionalInstant(const Value& object, const char* name)
    {
        // Unlike maybe, this does not look at failed(), so the caller must: a fault found here
        // after an earlier one would replace its text and extend its path.
        const auto found = object.FindMember(name);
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
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an integer"), value);
        // Taken before the double, which holds whole numbers exactly only up to 2^53:
        // 9007199254740993 would turn into 9007199254740992.
        if (value.IsInt64())
            return value.GetInt64();
        constexpr double limit = 9223372036854775808.0; // 2^63
        const double d = value.GetDouble();
        // 3e0 passes and 3.5 fails the trunc test. The upper bound is exclusive because 2^63 is
        // one more than the largest 64-bit integer, while -2^63 is the smallest. The cast is
        // undefined outside this range, so the test must come first.
        if (value.IsDouble() && std::trunc(d) == d && d >= -limit && d < limit)
            return std::int64_t(d);
        return fail(QCoreApplication::translate(
            "PlanFile", "The number is not a whole number that fits 64 bits."));
    }

    // Weekday members outside int's range cannot name a weekday, like any member outside 1 to 7;
    // they are kept as the nearest int so that they stay members that never match.
    std::optional<int> weekday(const Value& value)
    {
        const auto n = integer(value);
        if (!n)
            return std::nullopt;
        // 4294967297 becomes 2147483647; a plain cast would wrap it to 1, which does name a
        // weekday.
        return int(std::clamp<std::int64_t>(*n, INT_MIN, INT_MAX));
    }

    std::optional<std::set<int>> weekdays(const Value& value)
    {
        const auto days = list(value, &Walker::weekday);
        if (!days)
            return std::nullopt;
        // The set sorts the days and drops repeats: [5, 2, 5] gives {2, 5}. An empty array gives
        // an empty set, which is not refused here.
        return std::set<int>(days->begin(), days->end());
    }

    std::optional<QUuid> uuid(const Value& value)
    {
        if (!value.IsString())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "a UUID string"), value);
        const auto id =
            uuidFrom(QByteArrayView(value.GetString(), qsizetype(value.GetStringLength())));
        if (!id)
            return fail(QCoreApplication::translate(
                "PlanFile", "Attempted to decode UUID from invalid UUID string."));
        return id;
    }

    std::optional<Channel> channel(const Value& value)
    {
        if (!value.IsString())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "a string"), value);
        const QByteArrayView raw(value.GetString(), qsizetype(value.GetStringLength()));
        // The bytes are compared exactly, so a name in another letter case is refused.
        for (Channel c : Channels::allCases) {
            if (rawUtf8(c) == raw)
                return c;
        }
        return fail(QCoreApplication::translate(
                        "PlanFile", "Cannot initialize Channel from invalid String value %1.")
                        .arg(QString::fromUtf8(raw)));
    }

    // The rule is an object in which one known member names the kind and holds its payload, as in
    // {"weekly": {"_0": [2, 4]}}.
    std::optional<Repeat> rule(const Value& value)
    {
        if (!value.IsObject())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an object"), value);
        const Case* found = nullptr;
        const Value* payload = nullptr;
        int count = 0;
        for (const auto& member : value.GetObject()) {
            const QByteArrayView name(member.name.GetString(),
                                      qsizetype(member.name.GetStringLength()));
            for (const Case& c : cases) {
                if (name == QByteArrayView(c.name)) {
                    // Counting on instead of stopping at the first match catches a second kind as
                    // well as a repeated one: {"daily": {}, "daily": {}} counts 2. Unknown members
                    // do not count.
                    ++count;
                    found = &c;
                    payload = &member.value;
                }
            }
        }
        // Past this test both pointers are set. `payload` points into the document, which decode
        // keeps alive during the walk.
        if (count != 1)
            return fail(QCoreApplication::translate("PlanFile",
                                                    "Invalid number of keys found, expected one."));
        auto result = rulePayload(found->kind, *payload);
        // The kind becomes part of the path: a bad second weekday in the first message ends up as
        // "messages[0].rule.weekly._0[1]".
        if (!result)
            return inside(QLatin1StringView(found->name));
        return result;
    }

    std::optional<Repeat> rulePayload(Kind kind, const Value& value)
    {
        // An object is required even for the kinds without a value, though its members are then
        // ignored: {"daily": {}} is read, {"daily": true} is refused.
        if (!value.IsObject())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an object"), value);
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
            // The number is passed on as read, zero and negatives included.
            return Repeat::everyDays(*n);
        }
        return withoutPayload(kind);
    }

    // Records are built whole at the end, so a fresh id is never drawn only to be replaced.
    std::optional<Recipient> recipient(const Value& value)
    {
        if (!value.IsObject())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an object"), value);
        auto id = field(value, "id", &Walker::uuid);
        auto name = field(value, "name", &Walker::text);
        auto address = field(value, "address", &Walker::text);
        auto isGroup = field(value, "isGroup", &Walker::boolean);
        if (failed())
            return std::nullopt;
        // C++ wants designated initializers in the order in which the struct declares its members,
        // so a new member must be added at its declared place.
        return Recipient{.id = *id,
                         .name = std::move(*name),
                         .address = std::move(*address),
                         .isGroup = *isGroup};
    }

    std::optional<PlannedMessage> message(const Value& value)
    {
        if (!value.IsObject())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an object"), value);
        auto id = field(value, "id", &Walker::uuid);
        auto title = field(value, "title", &Walker::text);
        auto channel = field(value, "channel", &Walker::channel);
        auto recipients = field(value, "recipients", &Walker::recipients);
        auto text = field(value, "text", &Walker::text);
        auto start = field(value, "start", &Walker::instant);
        auto rule = field(value, "rule", &Walker::rule);
        auto paused = field(value, "paused", &Walker::boolean);
        // The test stands here because optionalInstant makes none of its own. The empty value it
        // yields after a fault is not dereferenced, as the check below returns first.
        auto lastSent = failed() ? std::nullopt : optionalInstant(value, "lastSent");
        auto subject = field(value, "subject", &Walker::text);
        if (failed())
            return std::nullopt;
        // `*lastSent` is the inner optional, which is empty for a message whose file form has no
        // such instant.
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

    std::optional<LogEntry> entry(const Value& value)
    {
        if (!value.IsObject())
            return mismatch(QT_TRANSLATE_NOOP("PlanFile", "an object"), value);
        auto id = field(value, "id", &Walker::uuid);
        auto at = field(value, "at", &Walker::instant);
        auto title = field(value, "title", &Walker::text);
        auto to = field(value, "to", &Walker::text);
        auto channel = field(value, "channel", &Walker::channel);
        auto ok = field(value, "ok", &Walker::boolean);
        auto note = field(value, "note", &Walker::text);
        auto waiting = optionalBoolean(value, "waiting");
        auto row = maybe(value, "row", &Walker::waitingRow);
        auto settles = maybe(value, "settles", &Walker::uuid);
        // These test the outer optionals, which are empty only after a fault; an entry without
        // `row` or `settles` passes.
        if (failed() || !waiting || !row || !settles)
            return std::nullopt;
        // An absent `settles` becomes a null QUuid, whereas an absent `row` stays an empty
        // optional.
        return LogEntry{.id = *id,
                        .at = *at,
                        .title = std::move(*title),
                        .to = std::move(*to),
                        .channel = *channel,
                        .ok = *ok,
                        .waiting = *waiting,
                        .row = std::move(*row),
                        .settles = settles->value_or(QUuid()),
                        .note = std::move(*note)};
    }

    std::optional<WaitingRow> waitingRow(const Value& value)
    {
        if (!value.IsObject())
            return mismatch("an object", value);
        auto phone = maybe(value, "phone", &Walker::text);
        auto chat = maybe(value, "chat", &Walker::text);
        auto shown = field(value, "shown", &Walker::text);
        auto alike = field(value, "alike", &Walker::integer);
        if (failed() || !phone || !chat)
            return std::nullopt;
        // `alike` is brought into range, not refused: 0 and -5 become 1, and 5000000000 becomes
        // 2147483647. A fraction such as 1.5 has already failed in integer.
        return WaitingRow{std::move(*phone), std::move(*chat), std::move(*shown),
                          int(std::clamp<std::int64_t>(*alike, 1, INT_MAX))};
    }

    // Stateless, so nothing is carried over from one text to the next and one decoder can serve
    // the whole walk.
    QStringDecoder m_keepingBom{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                          QStringDecoder::Flag::ConvertInitialBom};
};

} // namespace

Decoded decode(QByteArrayView bytes)
{
    auto parsed = parse(bytes);
    if (auto* error = std::get_if<DecodeError>(&parsed))
        return std::move(*error);
    Walker walker;
    // The records hold their own copies of the texts, so they outlive the document, which goes
    // away with `parsed` on return.
    auto saved = walker.saved(std::get<rapidjson::Document>(parsed));
    if (!saved)
        return std::move(walker.error);
    return std::move(*saved);
}

} // namespace PlanFile
