#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <variant>

class EncodingCache;

// The bytes of "plan.json": one compact JSON object with the members "messages" and "log",
// records member for member, instants as seconds since 2001-01-01 00:00:00 UTC.
//
// Reading is lenient about form (members in any order, whitespace, unknown members, UUIDs in
// either case, any JSON number for an instant) and strict about content: one bad member anywhere
// fails the whole document, so a plan is read whole or not at all.
namespace PlanFile {

// A file larger than this is not read as a plan: 10,000 messages with their history take a few
// megabytes.
constexpr qint64 sizeLimit = 256'000'000;

// The whole persistent state, as the file holds it.
struct Saved {
    QList<PlannedMessage> messages;
    QList<LogEntry> log;
};

// Why a document was refused: where (as "messages[2].rule"; empty for the text as a whole) and
// what was wrong there.
struct DecodeError {
    QString path;
    QString text;
};

using Decoded = std::variant<Saved, DecodeError>;

// None only when an instant is not a finite number, which no record made by the app holds.
std::optional<QByteArray> encode(const Saved& saved);

// The same into `bytes`, whose capacity is reused: a store that keeps one array for all its saves
// spares a large plan the fresh pages, and their faults, that each save would otherwise cost.
// False, with `bytes` unspecified, where the other gives none.
bool encode(const Saved& saved, QByteArray& bytes);

// The same, reusing from `cache` the forms of messages unchanged since it last saw them, and
// remembering the others: the bytes are those the forms above give.
bool encode(const Saved& saved, QByteArray& bytes, EncodingCache& cache);

Decoded decode(QByteArrayView bytes);

} // namespace PlanFile
