/*
 * Checks the plan file's JSON format from both ends: what PlanFile::encode writes, what
 * PlanFile::decode accepts, and where and why it refuses. Most cases start from one small valid
 * document, in which edited() swaps a fragment for a faulty or an equivalent one before the
 * decoder sees it. The others build records from Sample, change a few members, and send them
 * through encoded() and decoded(), which abort the run on a failure no case expects. Comparing
 * bytes stands in where equality of records is missing or too weak. One case forks, so that its
 * memory limit stays out of the test process.
 */
#include "store/EncodingCache.h"
#include "store/PlanFile.h"
#include "store/SamplePlan.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <limits>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimeZone>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using PlanFile::DecodeError;
using PlanFile::Saved;

namespace {

// One message and one log entry with every member, as the app writes them.
const QByteArray message =
    R"({"id":"6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C","title":"T","channel":"whatsapp",)"
    R"("recipients":[{"id":"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9","name":"Ann",)"
    R"("address":"+31 6 1234 5678","isGroup":false}],"text":"Hi {first}","start":762512400,)"
    R"("rule":{"never":{}},"paused":false,"subject":""})";
// Its values differ from the message's: title E against T, telegram against whatsapp, an instant
// ending in .5. A fragment with its value can therefore address this entry although the message
// comes first in the document.
const QByteArray entry =
    R"({"id":"1E2D3C4B-5A69-4788-97A6-B5C4D3E2F100","at":762512400.5,"title":"E","to":"Ann",)"
    R"("channel":"telegram","ok":true,"note":"Sent"})";
// Built from the two constants above, which must stay defined before it: objects in one source
// file are initialised in the order they are written. The first "]}" in the joined text is its
// very end, which the trailing comma case relies on.
const QByteArray document = R"({"messages":[)" + message + R"(],"log":[)" + entry + "]}";

// The document with the first `from` replaced by `to`; an empty `from` stands for all of it.
QByteArray edited(const QByteArray& from, const QByteArray& to)
{
    // isEmpty() holds for a null array too, so passing {} for `from` selects the whole document.
    if (from.isEmpty())
        return to;
    // Finds the first match, and the message precedes the log entry. To change something in the
    // entry, `from` has to include text that the message lacks. A fragment that is not there stops
    // the run, since an unedited document would make a case test nothing.
    const qsizetype at = document.indexOf(from);
    if (at < 0)
        qFatal("fixture text not found: %s", from.constData());
    // replace() works in place, so it gets a copy and the shared fixture stays as it was for the
    // next row.
    return QByteArray(document).replace(at, from.size(), to);
}

// For input that must be readable. An error ends the whole run with its path and text, so callers
// can use the records without a check; cases that expect a fault call PlanFile::decode themselves.
Saved decoded(const QByteArray& bytes)
{
    auto result = PlanFile::decode(bytes);
    if (const auto* error = std::get_if<DecodeError>(&result))
        qFatal("decoding failed at %s: %s", qPrintable(error->path), qPrintable(error->text));
    return std::get<Saved>(std::move(result));
}

// Encodes into a new array without a cache, which makes it the reference that the reused array and
// the cached encoding are compared with.
QByteArray encoded(const Saved& saved)
{
    const auto bytes = PlanFile::encode(saved);
    if (!bytes)
        qFatal("encoding failed");
    return *bytes;
}

// Compares the representation, because == calls 0.0 and -0.0 equal and would miss a lost sign.
bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Walks the bytes while tracking whether a string is open, since blanks inside a text are content
// and say nothing about the layout.
bool hasWhitespaceOutsideStrings(const QByteArray& json)
{
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Skips the escaped character along with its backslash. In "a\" b" the inner quote must
        // not close the string, or the blank after it would count as layout.
        if (inString && c == '\\')
            ++i;
        else if (c == '"')
            inString = !inString;
        else if (!inString && (c == ' ' || c == '\n' || c == '\t' || c == '\r'))
            return true;
    }
    return false;
}

// Encodes a text that takes 32 MB in the file with room for 16 MB more: 0 when that fails
// cleanly, leaving no large array behind.
int encodeWithLittleMemory()
{
    // The text is built before the limit is set, so its own 64 MB of UTF-16 are already part of
    // the measured size. Each x becomes one byte in the file, hence 32 MB of output.
    Saved saved{Sample::messages(1), {}};
    saved.messages[0].text = QString(32 << 20, u'x');
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 3;
    // The first field of statm is the size of the process's address space in pages, the same
    // quantity that RLIMIT_AS restricts.
    const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
    // Current size plus 16,777,216 bytes: enough for small allocations, too little for an output
    // of 33,554,432 bytes.
    const rlim_t room = pages * rlim_t(::sysconf(_SC_PAGESIZE)) + (16 << 20);
    // Soft and hard limit are the same, so an unprivileged process cannot raise it again. Call
    // this just in a process that is about to end.
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    QByteArray bytes;
    // The result becomes the exit status of the child: 1 means the encoding succeeded although it
    // should not fit, 2 that it failed but kept an array above 16 MB, 3 that the limit could not
    // be set up.
    if (PlanFile::encode(saved, bytes))
        return 1;
    return bytes.capacity() > (16 << 20) ? 2 : 0;
}

// Arrays inside one another: nested(3) gives [[[]]]. It is well-formed JSON at any depth, so a
// refusal can come from the depth alone.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

// Qt Test calls the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name without the ending, which then runs once per row and reads
// its values with QFETCH.
class TestPlanFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripOfEveryRecordKind()
    {
        Saved saved{Sample::messages(24), Sample::log(12)};
        // A weekly rule without days has to stay a weekly rule and not turn into some other case.
        saved.messages[0].rule = Repeat::weekly({});
        // Zero, 8 and a negative number stand beside 7: whatever the rule holds for them has to
        // come back equal.
        saved.messages[1].rule = Repeat::weekly({0, 8, -3, 7});
        // Both ends of the 64-bit range show that the count does not pass through a double.
        // 9223372036854775807 would round up to 9223372036854775808 there, which no longer fits
        // and which decoding refuses.
        saved.messages[2].rule = Repeat::everyDays(std::numeric_limits<std::int64_t>::min());
        saved.messages[3].rule = Repeat::everyDays(std::numeric_limits<std::int64_t>::max());
        saved.messages[4].recipients.clear();
        // Mixes characters that need an escape (quote, backslash, tab, NUL) with some that take
        // several bytes in UTF-8, among them one that is a surrogate pair in UTF-16.
        saved.messages[5].title = QStringLiteral("quote \" backslash \\ slash / tab \t nul ") +
                                  QChar(0) + QStringLiteral(" line\u2028 \U0001F600");
        // A null string compares equal to an empty one in Qt, so the comparison below accepts
        // either form on reading.
        saved.messages[6].text = QString();
        saved.log[4].waiting = true;
        // Where a waiting message shows, by a person's number or a group's name, and the entry
        // that settles it.
        saved.log[4].row = WaitingRow{u"31612345678"_qs, u"Anna \"A\""_qs, u"Hi 10:01"_qs, 2};
        saved.log[5].row = WaitingRow{std::nullopt, u"Family"_qs, u"Hi\n🎂 10:02"_qs, 1};
        saved.log[6].settles = saved.log[4].id;

        const QByteArray bytes = encoded(saved);
        const Saved read = decoded(bytes);
        QCOMPARE(read.messages, saved.messages);
        QCOMPARE(read.log.size(), saved.log.size());
        // Entry 3 was left as Sample made it. Checking it next to entry 4 shows that the optional
        // members belong to their own entry and do not leak into a neighbour.
        QVERIFY(read.log[4].waiting && !read.log[3].waiting);
        QCOMPARE(read.log[4].row, saved.log[4].row);
        QCOMPARE(read.log[5].row, saved.log[5].row);
        QVERIFY(!read.log[3].row && read.log[3].settles.isNull());
        QCOMPARE(read.log[6].settles, saved.log[4].id);
        // LogEntry has no equality; writing what was read must give the same bytes.
        QCOMPARE(encoded(read), bytes);
    }

    // A store encodes every save into the same array: what is left over must never show.
    void encodingIntoAReusedArray()
    {
        // The large plan goes first: its output is longer than the small one's, so bytes that were
        // not cut off would show up after the second encoding.
        const Saved large{Sample::messages(300), Sample::log(100)};
        const Saved small{Sample::messages(1), {}};
        QByteArray bytes;
        QVERIFY(PlanFile::encode(large, bytes));
        QCOMPARE(bytes, encoded(large));
        QVERIFY(PlanFile::encode(small, bytes));
        QCOMPARE(bytes, encoded(small));
        QCOMPARE(decoded(bytes).messages, small.messages);
    }

    // A save after an edit reuses the forms of the untouched messages; the bytes stay those of
    // a fresh encoding through edits of every member, reorders and deletions.
    void cachedEncodingEqualsAFreshOne()
    {
        QList<PlannedMessage> messages = Sample::messages(12);
        const QList<LogEntry> log = Sample::log(3);
        EncodingCache cache;
        QByteArray bytes;
        // `reused` is the number of messages whose stored form the latest save could take over.
        // The lambda sees `messages` by reference and thus the edits made between calls. A failing
        // QVERIFY2 returns from the lambda alone, so later steps still run and `step` tells which
        // one failed.
        const auto check = [&](const char* step, qsizetype reused) {
            QVERIFY2(PlanFile::encode({messages, log}, bytes, cache), step);
            QVERIFY2(bytes == encoded({messages, log}), step);
            // Equality of messages cannot tell -0.0 from 0.0, so the comparison of bytes above is
            // what catches a stale form in the negative zero step.
            QVERIFY2(decoded(bytes).messages == messages, step);
            QVERIFY2(cache.reused() == reused, step);
            QSet<QUuid> ids;
            for (const PlannedMessage& message : std::as_const(messages))
                ids.insert(message.id);
            // The cache holds one form per distinct id in the plan. Forms of deleted messages must
            // be gone after the save, and two messages sharing an id count once.
            QVERIFY2(cache.size() == ids.size(), step);
        };
        check("first save", 0);
        check("nothing changed", 12);
        // One of twelve messages differs from its stored form, which leaves 11 to reuse. The
        // following steps count the same way.
        messages[3].title.append(u'x');
        check("title", 11);
        messages[4].recipients[0].address.append(u'1');
        check("recipient", 11);
        messages[5].start = Instant{0.0};
        check("start", 11);
        // Equal as numbers, written differently.
        messages[5].start = Instant{-0.0};
        check("negative zero", 11);
        // The two edits hit different messages, so 12 - 2 = 10 forms remain usable.
        messages[7].lastSent.reset();
        messages[6].paused = !messages[6].paused;
        check("lastSent and paused", 10);
        messages[8].rule = Repeat::everyDays(40);
        check("rule", 11);
        // Position plays no part in finding a form: moving the last message to the front still
        // lets all 12 be reused.
        messages.move(11, 0);
        check("reordered", 12);
        // Removes the messages at 2 and 3. The ten that stay are untouched and all reused, while
        // the size check demands that the two dropped forms are gone.
        messages.remove(2, 2);
        check("deleted", 10);
        // Eleven messages now, of which the new one has no stored form yet.
        messages.append(Sample::message(99));
        check("added", 10);
        // Two messages with one id (a merged file): each gets its own form.
        messages.append(messages[0]);
        check("a copy with the same id", 11);
        check("both again", 11);
        // Twelve messages, two of them with the same id but now different titles. The copy must
        // not be given the form of its twin, so 11 are reused.
        messages.last().title.append(u'y');
        check("the copy changed", 11);
        // A failed encoding leaves nothing half-remembered.
        const Instant start = messages[1].start;
        // JSON has no notation for NaN, so this save must fail. The old instant is put back before
        // the next check, which therefore sees the same plan as before the failure and can expect
        // 0 only because the cache was emptied.
        messages[1].start = Instant{std::numeric_limits<double>::quiet_NaN()};
        QVERIFY(!PlanFile::encode({messages, log}, bytes, cache));
        messages[1].start = start;
        check("after a failed encoding", 0);
        // Of the twelve messages, ten have an id of their own and are reused. The two that share
        // an id differ in title and compete for one stored form, and neither of them is counted as
        // reused here.
        check("and again", 10);
    }

    // Instants count seconds from the start of 2001. The rows cover signs, fractions that have no
    // exact binary form, and both ends of the range of double, where a writer with too few digits
    // or a reader that rounds wrongly would change the last bit.
    void instantsReadBackAsTheSameDouble_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("the reference instant") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("whole, 1 March 2025 09:00 UTC") << 762512400.0;
        QTest::newRow("half a second") << 762512400.5;
        QTest::newRow("a date-picker instant") << 762512400.123456;
        QTest::newRow("1970") << -978307200.0;
        QTest::newRow("before 1970, fractional") << -1234567890.987654321;
        QTest::newRow("one tenth") << 0.1;
        QTest::newRow("one third") << 1.0 / 3.0;
        // Above 2^53 neighbouring doubles are 2 apart, so this whole number is exact while the one
        // before it has no double of its own.
        QTest::newRow("2^53 + 2") << 9007199254740994.0;
        QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("smallest normal") << DBL_MIN;
        QTest::newRow("largest") << DBL_MAX;
        QTest::newRow("lowest") << -DBL_MAX;
    }

    void instantsReadBackAsTheSameDouble()
    {
        QFETCH(double, seconds);
        Saved saved{Sample::messages(1), Sample::log(1)};
        saved.messages[0].start = Instant{seconds};
        // The negated value goes through another member, so each row tests both signs and the
        // optional instant as well.
        saved.messages[0].lastSent = Instant{-seconds};
        saved.log[0].at = Instant{seconds};

        const Saved read = decoded(encoded(saved));
        QVERIFY(sameBits(read.messages[0].start.sinceReference, seconds));
        QVERIFY(sameBits(read.messages[0].lastSent->sinceReference, -seconds));
        QVERIFY(sameBits(read.log[0].at.sinceReference, seconds));
    }

    void randomInstantsReadBackAsTheSameDouble()
    {
        // The fixed seed gives the same sequence in each run, so a failure can be repeated.
        QRandomGenerator random(20250301);
        Saved saved{Sample::messages(2000), {}};
        // start takes arbitrary bit patterns. lastSent takes a factor from -1 up to 1, scales it
        // by 2^0 to 2^69 and cuts off the fraction, so sizes run from zero to beyond 64 bits. A
        // small negative such as -0.3 is cut to -0.0, whose sign has to survive too.
        for (PlannedMessage& message : saved.messages) {
            // Any finite double, and plenty of realistic ones with a fraction.
            double bits;
            // Patterns with all exponent bits set are infinities or NaN, which the encoder
            // refuses. About one in 2048 is drawn again.
            do {
                bits = std::bit_cast<double>(random.generate64());
            } while (!std::isfinite(bits));
            message.start = Instant{bits};
            // Whole numbers of every size are written without a fraction and read as integers
            // where they fit 64 bits.
            message.lastSent = Instant{
                std::trunc(std::ldexp(random.generateDouble() * 2 - 1, int(random.bounded(70))))};
        }
        const Saved read = decoded(encoded(saved));
        for (qsizetype i = 0; i < saved.messages.size(); ++i) {
            QVERIFY(sameBits(read.messages[i].start.sinceReference,
                             saved.messages[i].start.sinceReference));
            QVERIFY(sameBits(read.messages[i].lastSent->sinceReference,
                             saved.messages[i].lastSent->sinceReference));
        }
    }

    void writtenForm()
    {
        Saved saved{Sample::messages(6), Sample::log(1)};
        // One message without lastSent and one with it, to compare their members below: a missing
        // instant is left out of the file, not written as null.
        saved.messages[0].lastSent.reset();
        saved.messages[1].lastSent = Instant{762512400};
        saved.messages[2].title = QStringLiteral("q\"b\\s/\n\t\u0001\u001f\u007f \u00e9");
        const QByteArray bytes = encoded(saved);
        QVERIFY(bytes.contains(R"("title":"q\"b\\s/\n\t\u0001\u001F)"
                               "\x7f \xc3\xa9\""));

        QVERIFY2(!hasWhitespaceOutsideStrings(bytes), "written compactly");
        // QUuid gives lower-case digits, while the file has to hold them in upper case, so both
        // spellings are looked for.
        const QByteArray id = saved.messages[0].id.toByteArray(QUuid::WithoutBraces);
        QVERIFY(bytes.contains(id.toUpper()));
        QVERIFY(!bytes.contains(id.toLower()));

        // Read back by an independent reader, member for member.
        const QJsonObject top = QJsonDocument::fromJson(bytes).object();
        // QJsonObject returns its keys sorted. These comparisons prove which members exist, not
        // the order in which they were written.
        QCOMPARE(top.keys(), (QStringList{QStringLiteral("log"), QStringLiteral("messages")}));
        const QJsonArray messages = top[QStringLiteral("messages")].toArray();
        const QStringList members{
            QStringLiteral("channel"),    QStringLiteral("id"),   QStringLiteral("paused"),
            QStringLiteral("recipients"), QStringLiteral("rule"), QStringLiteral("start"),
            QStringLiteral("subject"),    QStringLiteral("text"), QStringLiteral("title")};
        QCOMPARE(messages[0].toObject().keys(), members);
        QStringList withLastSent = members;
        // Index 2 is the sorted place of lastSent, between id and paused.
        withLastSent.insert(2, QStringLiteral("lastSent"));
        QCOMPARE(messages[1].toObject().keys(), withLastSent);
        QCOMPARE(messages[1][QStringLiteral("lastSent")].toDouble(), 762512400.0);
        QCOMPARE(messages[0][QStringLiteral("recipients")][0].toObject().keys(),
                 (QStringList{QStringLiteral("address"), QStringLiteral("id"),
                              QStringLiteral("isGroup"), QStringLiteral("name")}));
        // The sample entry is not waiting, has no row and settles nothing, and none of these three
        // appears as a member: like lastSent, they are left out when there is nothing to say.
        QCOMPARE(top[QStringLiteral("log")][0].toObject().keys(),
                 (QStringList{QStringLiteral("at"), QStringLiteral("channel"), QStringLiteral("id"),
                              QStringLiteral("note"), QStringLiteral("ok"), QStringLiteral("title"),
                              QStringLiteral("to")}));

        // Prints one message's rule compactly so that it can be compared as text. The indexes
        // below depend on which rule Sample gives to which message.
        const auto rule = [&](int i) {
            return QJsonDocument(messages[i][QStringLiteral("rule")].toObject())
                .toJson(QJsonDocument::Compact);
        };
        QCOMPARE(rule(0), QByteArray(R"({"never":{}})"));
        QCOMPARE(rule(1), QByteArray(R"({"daily":{}})"));
        // A case with a value carries it in a member named _0; a case without one is an empty
        // object.
        QCOMPARE(rule(2), QByteArray(R"({"weekly":{"_0":[2,4,6]}})"));
        QCOMPARE(rule(5), QByteArray(R"({"everyDays":{"_0":7}})"));
        QCOMPARE(messages[4][QStringLiteral("channel")].toString(), QStringLiteral("email"));
    }

    void encodingRefusesAnInstantThatIsNotFinite_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("start NaN") << 0;
        QTest::newRow("lastSent infinite") << 1;
        QTest::newRow("log entry at minus infinity") << 2;
    }

    // Each fault sits in the last of three records, so the encoder has good records behind it when
    // it meets the bad one, and must still report failure for the whole plan.
    void encodingRefusesAnInstantThatIsNotFinite()
    {
        QFETCH(int, which);
        Saved saved{Sample::messages(3), Sample::log(3)};
        constexpr double infinity = std::numeric_limits<double>::infinity();
        if (which == 0)
            saved.messages[2].start = Instant{std::numeric_limits<double>::quiet_NaN()};
        if (which == 1)
            saved.messages[2].lastSent = Instant{infinity};
        if (which == 2)
            saved.log[2].at = Instant{-infinity};
        QVERIFY(!PlanFile::encode(saved));
    }

    // Each row holds a broken document, the path the decoder must report and, where given, its
    // exact text. The path is empty when the text as a whole is not acceptable JSON, and otherwise
    // leads to the first unusable member, with list positions counted from 0.
    void decodeFaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text"); // empty: any explanation
        // A null or empty `from` makes `to` the complete input; otherwise `to` replaces the first
        // match in the fixture.
        const auto row = [](const char* name, const QByteArray& from, const QByteArray& to,
                            const char* path, const char* text = "") {
            QTest::newRow(name) << edited(from, to) << QString::fromUtf8(path)
                                << QString::fromUtf8(text);
        };
        const QByteArray rule = R"("rule":{"never":{}})";
        const char* keys = "Invalid number of keys found, expected one.";

        row("not JSON", {}, R"({"messages":[)", "");
        row("empty", {}, "", "");
        row("no bytes at all", {}, QByteArray(), "");
        row("top level an array", {}, "[]", "", "Expected an object but found an array.");
        row("top level a string", {}, R"("plan")", "");
        row("text after the document", {}, document + "x", "");
        row("two documents", {}, document + document, "");
        // The NUL is added as an array of length 1, because a plain C string would end before it
        // and the row would test a valid document.
        row("NUL after the document", {}, document + QByteArray(1, '\0'), "");
        row("comment", {}, "/**/" + document, "");
        row("trailing comma", "]}", "],}", "");
        // The byte 0xFF occurs nowhere in UTF-8. The fault lies inside a title, yet the path is
        // empty, because the encoding is a property of the whole input.
        row("invalid UTF-8", R"("title":"T")", "\"title\":\"T\xff\"", "",
            "The data is not valid UTF-8.");
        row("UTF-8 overlong", R"("title":"T")", "\"title\":\"\xc0\xaf\"", "");
        row("UTF-8 overlong, three bytes", R"("title":"T")", "\"title\":\"\xe0\x80\xaf\"", "");
        row("UTF-8 surrogate", R"("title":"T")", "\"title\":\"\xed\xa0\x80\"", "");
        row("UTF-8 past U+10FFFF", R"("title":"T")", "\"title\":\"\xf4\x90\x80\x80\"", "");
        row("UTF-8 cut short", R"("title":"T")", "\"title\":\"\xe2\x82\"", "");
        row("UTF-8 stray continuation", R"("title":"T")", "\"title\":\"abcdefgh\x80\"", "");
        row("lone surrogate escape", R"("title":"T")", R"("title":"\ud800")", "");
        row("lone low surrogate escape", R"("title":"T")", R"("title":"\udc00")", "");
        // The first two escapes form a valid pair; the third is a low half with no partner left.
        row("lone low surrogate escape after a pair", R"("title":"T")",
            R"("title":"\ud83d\ude00\udfff")", "");
        // The member is unknown and its value would be ignored, but its name must still be valid
        // text.
        row("lone low surrogate escape in a member name", R"("title":"T")",
            R"("title":"T","\udc00":1)", "");
        row("NaN", R"("start":762512400)", R"("start":NaN)", "");
        row("number out of range", R"("start":762512400)", R"("start":1e400)", "");
        // The exponent alone looks harmless, but 100e307 is 1e309, above the largest double of
        // about 1.8e308. The limit applies to the value, not to the notation.
        row("number past the largest double", R"("start":762512400)", R"("start":100e307)", "",
            "The number 100e307 cannot be represented as a double.");
        // A number that is not zero but would become zero is refused. A written zero with a large
        // exponent is fine, as readsAlike shows.
        row("number below the smallest double", R"("start":762512400)", R"("start":1e-400)", "",
            "The number 1e-400 cannot be represented as a double.");
        row("messages missing", {}, R"({"log":[]})", "messages",
            "The required member is missing or null.");
        row("log null", {}, R"({"messages":[],"log":null})", "log");
        row("messages an object", {}, R"({"messages":{},"log":[]})", "messages",
            "Expected an array but found an object.");
        // The 1 is inserted before the real message, so the fault is at index 0 and the good
        // message moves to 1.
        row("message a number", R"({"messages":[)", R"({"messages":[1,)", "messages[0]");
        row("id missing", R"("id":"6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C",)", "", "messages[0].id");
        row("UUID short", "6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C",
            "6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9", "messages[0].id",
            "Attempted to decode UUID from invalid UUID string.");
        row("UUID in braces", "\"6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C\"",
            "\"{6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C}\"", "messages[0].id");
        row("UUID without hyphens", "6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C",
            "6F1C2B7E8A4D4E219C3B2D5E6F7A8B9C", "messages[0].id");
        row("UUID not hexadecimal", "6F1C2B7E-8A4D", "6F1C2B7G-8A4D", "messages[0].id");
        row("UUID a number", "\"6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C\"", "7", "messages[0].id");
        row("title null", R"("title":"T")", R"("title":null)", "messages[0].title");
        row("title a number", R"("title":"T")", R"("title":1)", "messages[0].title",
            "Expected a string but found a number.");
        row("channel unknown", R"("channel":"whatsapp")", R"("channel":"sms")",
            "messages[0].channel");
        row("channel in another case", R"("channel":"whatsapp")", R"("channel":"WhatsApp")",
            "messages[0].channel");
        // The original list becomes the value of an unknown member x. That keeps the JSON
        // well-formed, so the wrong type of recipients is the one fault.
        row("recipients an object", R"("recipients":[)", R"("recipients":{},"x":[)",
            "messages[0].recipients");
        row("recipient a string", R"("recipients":[)", R"("recipients":["Ann",)",
            "messages[0].recipients[0]");
        // The comma is removed with the member, or the row would fail as broken JSON and not for
        // the missing member.
        row("recipient isGroup missing", R"(,"isGroup":false)", "",
            "messages[0].recipients[0].isGroup");
        row("recipient id lowercase but short", "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9",
            "0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e", "messages[0].recipients[0].id");
        row("start a string", R"("start":762512400)", R"("start":"762512400")",
            "messages[0].start");
        row("start missing", R"("start":762512400,)", "", "messages[0].start");
        row("paused a string", R"("paused":false)", R"("paused":"false")", "messages[0].paused");
        row("paused a number", R"("paused":false)", R"("paused":0)", "messages[0].paused");
        row("lastSent a string", R"("paused":false)", R"("paused":false,"lastSent":"never")",
            "messages[0].lastSent");
        row("subject missing", R"(,"subject":"")", "", "messages[0].subject");
        row("rule missing", rule + ",", "", "messages[0].rule");
        row("rule a string", rule, R"("rule":"daily")", "messages[0].rule");
        row("rule without a case", rule, R"("rule":{})", "messages[0].rule", keys);
        // Names that are not a known case are passed over, so this counts as zero cases and gives
        // the same text as two cases do.
        row("rule with only other members", rule, R"("rule":{"hourly":{}})", "messages[0].rule",
            keys);
        row("rule with two cases", rule, R"("rule":{"daily":{},"never":{}})", "messages[0].rule",
            keys);
        row("rule case not an object", rule, R"("rule":{"daily":true})", "messages[0].rule.daily");
        row("weekly without _0", rule, R"("rule":{"weekly":{}})", "messages[0].rule.weekly._0");
        row("weekly _0 a number", rule, R"("rule":{"weekly":{"_0":3}})",
            "messages[0].rule.weekly._0");
        // The 2 at index 0 is fine, so the path must name index 1.
        row("weekly member a fraction", rule, R"("rule":{"weekly":{"_0":[2,2.5]}})",
            "messages[0].rule.weekly._0[1]", "The number is not a whole number that fits 64 bits.");
        row("weekly member a string", rule, R"("rule":{"weekly":{"_0":["2"]}})",
            "messages[0].rule.weekly._0[0]");
        row("everyDays without _0", rule, R"("rule":{"everyDays":{"n":3}})",
            "messages[0].rule.everyDays._0");
        row("everyDays _0 null", rule, R"("rule":{"everyDays":{"_0":null}})",
            "messages[0].rule.everyDays._0");
        row("everyDays a string", rule, R"("rule":{"everyDays":{"_0":"3"}})",
            "messages[0].rule.everyDays._0");
        row("everyDays a fraction", rule, R"("rule":{"everyDays":{"_0":2.5}})",
            "messages[0].rule.everyDays._0");
        // 9223372036854775808 is one more than the largest signed 64-bit number and must be
        // refused, not wrapped to a negative count.
        row("everyDays 2^63", rule, R"("rule":{"everyDays":{"_0":9223372036854775808}})",
            "messages[0].rule.everyDays._0");
        // Whole, but larger than 2^63, about 9.22e18. Converting such a double to an integer
        // unchecked would be undefined behaviour in C++.
        row("everyDays 1e19", rule, R"("rule":{"everyDays":{"_0":1e19}})",
            "messages[0].rule.everyDays._0");
        row("everyDays -1e19", rule, R"("rule":{"everyDays":{"_0":-1e19}})",
            "messages[0].rule.everyDays._0");
        row("log entry ok missing", R"(,"ok":true)", "", "log[0].ok");
        row("log entry at a string", R"("at":762512400.5)", R"("at":"now")", "log[0].at");
        row("log entry channel unknown", R"("channel":"telegram")", R"("channel":"sms")",
            "log[0].channel");
        row("log entry id missing", R"("id":"1E2D3C4B-5A69-4788-97A6-B5C4D3E2F100",)", "",
            "log[0].id");
        // Puts a good message and an empty object in front, so the empty one is at index 1. Its id
        // is the first member reported as missing.
        row("the second message bad", R"({"messages":[)", R"({"messages":[)" + message + ",{},",
            "messages[1].id");
        // The depth limit applies to values of unknown members too, although they are otherwise
        // ignored, so the path stays empty. The row with 500 levels in readsAlike is the accepted
        // counterpart.
        row("nested absurdly deep", R"("title":"T")", R"("title":"T","x":)" + nested(100000), "",
            "The data is nested deeper than 512 levels.");
        // Ten million open brackets would exhaust the stack of a parser that recurses without a
        // limit; here it has to be an ordinary error.
        row("opened absurdly deep, never closed", {}, QByteArray(10000000, '['), "");
    }

    void decodeFaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QFETCH(QString, text);
        const auto result = PlanFile::decode(bytes);
        const auto* error = std::get_if<DecodeError>(&result);
        // One bad member fails everything: the result holds either an error or the records, so
        // there is no partly read plan to return.
        QVERIFY2(error, "the whole document must fail");
        QCOMPARE(error->path, path);
        QVERIFY(!error->text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(error->text, text);
    }

    // Each pair reads as the same records.
    void readsAlike_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("same");
        // Both replacements go to the same place in the fixture, so the two documents differ in
        // that fragment alone.
        const auto row = [](const char* name, const QByteArray& from, const QByteArray& to,
                            const QByteArray& sameTo) {
            QTest::newRow(name) << edited(from, to) << edited(from, sameTo);
        };
        const QByteArray rule = R"("rule":{"never":{}})";
        const QByteArray start = R"("start":762512400)";
        const QByteArray paused = R"("paused":false)";
        const QByteArray id = "6F1C2B7E-8A4D-4E21-9C3B-2D5E6F7A8B9C";

        row("lastSent null", paused, R"("paused":false,"lastSent":null)", paused);
        row("another member beside the case", rule, R"("rule":{"daily":{},"every":1})",
            R"("rule":{"daily":{}})");
        // monthly takes no value, so whatever its object contains is ignored, even a _0.
        row("payload of a case without one", rule, R"("rule":{"monthly":{"_0":5,"x":[]}})",
            R"("rule":{"monthly":{}})");
        row("weekly duplicates collapse", rule, R"("rule":{"weekly":{"_0":[2,2,4]}})",
            R"("rule":{"weekly":{"_0":[4,2]}})");
        row("whole number written 3.0", rule, R"("rule":{"everyDays":{"_0":3.0}})",
            R"("rule":{"everyDays":{"_0":3}})");
        // 300e-2 is 3. Whether a number is whole is decided by its value, not by how it is
        // written.
        row("whole number written 300e-2", rule, R"("rule":{"everyDays":{"_0":300e-2}})",
            R"("rule":{"everyDays":{"_0":3}})");
        // -2^63 is a power of two and thus exact as a double, so the integer and the exponent
        // notation must give the same number.
        row("lowest 64-bit integer", rule, R"("rule":{"everyDays":{"_0":-9223372036854775808}})",
            R"("rule":{"everyDays":{"_0":-9.223372036854775808e18}})");
        // The value is held at the largest 32-bit number, 2147483647. Cutting off the upper bits
        // instead could turn a large number into a real weekday: 4294967298 would become 2.
        row("weekday beyond 32 bits stays a member that never matches", rule,
            R"("rule":{"weekly":{"_0":[5000000000]}})", R"("rule":{"weekly":{"_0":[2147483647]}})");
        row("instant as an exponent", start, R"("start":7.625124E8)", start);
        row("zero with a large exponent", start, R"("start":0e308)", R"("start":0)");
        // Slightly above the largest double but closer to it than to the next step, so it rounds
        // down and is accepted, unlike 100e307.
        row("rounded down to the largest double", start, R"("start":1.7976931348623158e308)",
            R"("start":1.7976931348623157e308)");
        // Just over half of the smallest subnormal, about 4.94e-324, so it rounds up to that and
        // not to zero. A little less would count as too small to represent.
        row("rounded up to the smallest subnormal", start, R"("start":2.4703282292062328e-324)",
            R"("start":5e-324)");
        row("instant with trailing zeros", start, R"("start":762512400.000)", start);
        // The digits alone exceed 64 bits; the exponent brings them back to 762512400. Digits and
        // exponent have to be taken together before any range check.
        row("instant as a huge integer", start, R"("start":76251240000000000000000e-14)", start);
        row("lowercase UUID", id, QByteArray(id).toLower(), id);
        row("escaped slash", R"("text":"Hi {first}")", R"("text":"a\/b")", R"("text":"a/b")");
        row("escaped non-ASCII", R"("text":"Hi {first}")", R"("text":"\u00e9\ud83d\ude00")",
            "\"text\":\"\xc3\xa9\xf0\x9f\x98\x80\"");
        // First and last characters around the gaps: U+0080, U+D7FF, U+E000, U+FFFF, U+10000 and
        // U+10FFFF. They are the accepted neighbours of the overlong, surrogate and too large
        // forms in decodeFaults.
        row("UTF-8 at the edges of the valid ranges", R"("text":"Hi {first}")",
            "\"text\":"
            "\"\xc2\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"",
            R"("text":"\u0080\ud7ff\ue000\uffff\ud800\udc00\udbff\udfff")");
        // Adds unknown members to the top level, a message, a recipient and a log entry. The
        // copies are needed because replace() changes its object and the fixtures are const.
        row("unknown members everywhere", {},
            R"({"version":2,"messages":[)" +
                QByteArray(message)
                    .replace(R"("isGroup":false)", R"("isGroup":false,"x":true)")
                    .replace(R"("title":"T")", R"("title":"T","x":{"y":[1,{"z":null}]})") +
                R"(],"log":[)" + QByteArray(entry).replace(R"("ok":true)", R"("ok":true,"x":"y")") +
                "]}",
            document);
        // With the top object, the messages list and the message around it, the depth is 503,
        // still within 512.
        row("unknown member nested 500 deep", R"("title":"T")", R"("title":"T","x":)" + nested(500),
            R"("title":"T")");
        row("byte order mark", {}, "\xEF\xBB\xBF" + document, document);
        // These replacements touch layout only as long as no string in the fixture contains a
        // comma, a colon or a brace directly followed by a quote. Keep that in mind when changing
        // the fixture texts.
        row("pretty-printed", {},
            QByteArray(document)
                .replace(",", " ,\n\t ")
                .replace(":", " : ")
                .replace("{\"", "{\r\n \"")
                .prepend(" \n"),
            document);
    }

    void readsAlike()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, same);
        const Saved read = decoded(bytes);
        const Saved expected = decoded(same);
        QCOMPARE(read.messages, expected.messages);
        // The bytes also cover the log entries, which have no equality, and the sign of a zero.
        QCOMPARE(encoded(read), encoded(expected));
    }

    // U+FEFF is a character like any other inside a member, first or not.
    void textsKeepALeadingByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString bom(QChar(0xFEFF));
        const auto row = [](const char* name, const QByteArray& form, const QString& text) {
            QTest::newRow(name) << edited(R"("text":"Hi {first}")", "\"text\":\"" + form + '"')
                                << text;
        };
        row("as UTF-8", "\xEF\xBB\xBFHi", bom + QStringLiteral("Hi"));
        row("escaped", R"(\uFEFFHi)", bom + QStringLiteral("Hi"));
        row("twice", "\xEF\xBB\xBF\xEF\xBB\xBF", bom + bom);
        row("alone", R"(\ufeff)", bom);
        // The mark before the document is a signature and is dropped, the one in the text is
        // content and stays. The row is added directly because the lambda has no place for a
        // prefix.
        QTest::newRow("also one before the document")
            << "\xEF\xBB\xBF" + edited(R"("text":"Hi {first}")", "\"text\":\"\xEF\xBB\xBF\"")
            << bom;
    }

    // QString::fromUtf8 drops a leading mark, so a decoder that hands it a member's bytes
    // unchanged would lose a character. The second comparison runs the text through the encoder as
    // well.
    void textsKeepALeadingByteOrderMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const Saved read = decoded(bytes);
        QCOMPARE(read.messages[0].text, text);
        QCOMPARE(decoded(encoded(read)).messages[0].text, text);
    }

    // A huge text (an imported cell) costs about its own size, not a multiple of it.
    void encodingGrowsByNeed()
    {
        Saved saved{Sample::messages(1), {}};
        saved.messages[0].text = QString(8 << 20, u'x');
        QByteArray bytes;
        QVERIFY(PlanFile::encode(saved, bytes));
        QVERIFY(bytes.size() > 8 << 20);
        QVERIFY2(bytes.capacity() < 3 * bytes.size(),
                 qPrintable(QString::number(bytes.capacity())));
    }

    // Memory running out while saving is a failed save, not the end of the app.
    void encodingThatCannotAllocateFails()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's allocator does not return null under an address-space limit");
#endif
        // The address-space limit holds for a whole process, so it is set in a child and the
        // remaining tests keep their memory.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child ends here whatever happens: an abort by default, and no test framework
            // that catches an exception and carries on with the parent's tests.
            std::signal(SIGABRT, SIG_DFL);
            // _exit ends the child without destructors, exit handlers or flushing output buffers
            // copied from the parent, which would otherwise be printed twice. The status 4 marks
            // an exception that escaped the encoder.
            try {
                ::_exit(encodeWithLittleMemory());
            } catch (...) {
                ::_exit(4);
            }
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // False if a signal ended the child, as abort() does. This has to be checked first, since
        // the exit status means something only after a normal exit.
        QVERIFY2(WIFEXITED(status), "the encoder must not abort");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // As another JSON encoder would write it: pretty-printed, members in another order, slashes
    // escaped, UUIDs in lower case, instants as fractions, negatives and exponents.
    void fileFromAnotherEncoder()
    {
        const QByteArray bytes = R"({
  "log" : [
    {
      "note" : "Opened Telegram \/ copied the text",
      "ok" : false,
      "channel" : "telegram",
      "to" : "Telegram",
      "title" : "Plan B",
      "at" : 7.6251240025E8,
      "id" : "c0ffee00-1234-4abc-8def-0123456789ab"
    }
  ],
  "messages" : [
    {
      "subject" : "Hello \/ hi",
      "lastSent" : null,
      "paused" : true,
      "rule" : {
        "weekly" : {
          "_0" : [ 7, 1 ]
        }
      },
      "start" : -31536000.25,
      "text" : "http:\/\/example.org\/{first}",
      "recipients" : [
        {
          "isGroup" : true,
          "address" : "",
          "name" : "Book club",
          "id" : "a1b2c3d4-e5f6-4789-8abc-def012345678"
        }
      ],
      "channel" : "whatsappBusiness",
      "title" : "Plan A",
      "id" : "deadbeef-0000-4000-8000-00000000beef"
    },
    {
      "id" : "deadbeef-0000-4000-8000-00000000cafe", "title" : "", "channel" : "email",
      "recipients" : [], "text" : "", "start" : 762512400, "lastSent" : 762512400.125,
      "rule" : { "weekly" : { "_0" : [] } }, "paused" : false, "subject" : "S"
    }
  ]
}
)";
        // Beyond the notation, three things are read with care: a null lastSent means none, the
        // days [ 7, 1 ] equal a rule built from 1 and 7, and an empty list of days is still a
        // weekly rule.
        const Saved read = decoded(bytes);
        const QList<PlannedMessage> expected{
            PlannedMessage{.id = QUuid(QStringLiteral("DEADBEEF-0000-4000-8000-00000000BEEF")),
                           .title = QStringLiteral("Plan A"),
                           .channel = Channel::whatsappBusiness,
                           .recipients = {Recipient{
                               .id = QUuid(QStringLiteral("A1B2C3D4-E5F6-4789-8ABC-DEF012345678")),
                               .name = QStringLiteral("Book club"),
                               .address = QString(),
                               .isGroup = true}},
                           .text = QStringLiteral("http://example.org/{first}"),
                           .start = Instant{-31536000.25},
                           .rule = Repeat::weekly({1, 7}),
                           .paused = true,
                           .lastSent = std::nullopt,
                           .subject = QStringLiteral("Hello / hi")},
            PlannedMessage{.id = QUuid(QStringLiteral("DEADBEEF-0000-4000-8000-00000000CAFE")),
                           .title = QString(),
                           .channel = Channel::email,
                           .recipients = {},
                           .text = QString(),
                           .start = Instant{762512400},
                           .rule = Repeat::weekly({}),
                           .paused = false,
                           .lastSent = Instant{762512400.125},
                           .subject = QStringLiteral("S")}};
        QCOMPARE(read.messages, expected);
        // Guards against treating a weekly rule without days as no rule; the two are written
        // differently in the file.
        QVERIFY(read.messages[1].rule != Repeat::never());

        QCOMPARE(read.log.size(), 1);
        const LogEntry& entry = read.log[0];
        QCOMPARE(entry.id, QUuid(QStringLiteral("C0FFEE00-1234-4ABC-8DEF-0123456789AB")));
        // 7.6251240025E8 is 762512400.25. A quarter has an exact binary form, so plain equality is
        // enough.
        QVERIFY(entry.at == Instant{762512400.25});
        QCOMPARE(entry.title, QStringLiteral("Plan B"));
        QCOMPARE(entry.to, QStringLiteral("Telegram"));
        QCOMPARE(entry.channel, Channel::telegram);
        QCOMPARE(entry.ok, false);
        QCOMPARE(entry.note, QStringLiteral("Opened Telegram / copied the text"));

        // 762,512,400 seconds after 2001 began is 1 March 2025 09:00:00 UTC.
        const QDateTime march(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
        // unixSeconds() adds the 978,307,200 seconds between 1970 and 2001: 762512400 + 978307200
        // = 1740819600.
        QCOMPARE(read.messages[1].start.unixSeconds(), double(march.toSecsSinceEpoch()));

        // Written back in this app's form: upper case, no lastSent member for none.
        const QByteArray written = encoded(read);
        QVERIFY(written.contains("DEADBEEF-0000-4000-8000-00000000BEEF"));
        QVERIFY(!written.contains("deadbeef"));
        // Of the two messages just the second has been sent, so the null of the first must vanish
        // and not be written back.
        QCOMPARE(written.count("lastSent"), 1);
    }
};

// Provides main() with a QCoreApplication, so the tests need no display. The moc file is included
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPlanFile)
#include "test_planfile.moc"
