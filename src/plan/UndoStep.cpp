#include "plan/UndoStep.h"

#include <algorithm>
#include <optional>
#include <QHash>
#include <QSet>

namespace {

std::optional<Instant> later(std::optional<Instant> a, std::optional<Instant> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

// A copy of the list shares each message's strings and lists with the one before: an unchanged
// message is known by that without comparing its texts.
bool shares(const PlannedMessage& a, const PlannedMessage& b)
{
    const auto same = [](const auto& x, const auto& y) {
        return x.constData() == y.constData() && x.size() == y.size();
    };
    return a.id == b.id && same(a.title, b.title) && a.channel == b.channel &&
           same(a.recipients, b.recipients) && same(a.text, b.text) && a.start == b.start &&
           a.rule == b.rule && a.paused == b.paused && a.lastSent == b.lastSent &&
           same(a.subject, b.subject);
}

bool unchanged(const PlannedMessage& a, const PlannedMessage& b)
{
    return shares(a, b) || a == b;
}

bool sameIds(const QList<PlannedMessage>& was, const QList<PlannedMessage>& is)
{
    if (was.size() != is.size())
        return false;
    for (qsizetype i = 0; i < was.size(); ++i) {
        if (was[i].id != is[i].id)
            return false;
    }
    return true;
}

// Takes the messages of `from` (and any of `to` still there) out of `current` and puts `to` back
// where they stood. Each message keeps the later lastSent of the one it replaces.
QList<PlannedMessage> place(QList<PlannedMessage> current, QList<UndoStep::Placed>& from,
                            QList<UndoStep::Placed>& to)
{
    QSet<QUuid> out;
    for (const UndoStep::Placed& p : std::as_const(from))
        out.insert(p.message.id);
    for (const UndoStep::Placed& p : std::as_const(to))
        out.insert(p.message.id);
    QHash<QUuid, std::optional<Instant>> sent;
    current.removeIf([&](const PlannedMessage& m) {
        if (!out.contains(m.id))
            return false;
        sent.insert(m.id, m.lastSent);
        return true;
    });
    const auto keepLater = [&sent](QList<UndoStep::Placed>& side) {
        for (UndoStep::Placed& p : side) {
            if (const auto found = sent.constFind(p.message.id); found != sent.cend())
                p.message.lastSent = later(p.message.lastSent, *found);
        }
    };
    keepLater(to);
    keepLater(from);
    for (const UndoStep::Placed& p : std::as_const(to))
        current.insert(std::clamp(p.at, qsizetype(0), current.size()), p.message);
    return current;
}

} // namespace

unsigned UndoStep::changedFields(const PlannedMessage& a, const PlannedMessage& b)
{
    unsigned fields = 0;
    const auto note = [&fields](bool differs, Field field) {
        if (differs)
            fields |= field;
    };
    note(a.title != b.title, Field::title);
    note(a.channel != b.channel, Field::channel);
    note(a.recipients != b.recipients, Field::recipients);
    note(a.text != b.text, Field::text);
    note(a.start != b.start, Field::start);
    note(!(a.rule == b.rule), Field::rule);
    note(a.paused != b.paused, Field::paused);
    note(a.lastSent != b.lastSent, Field::lastSent);
    note(a.subject != b.subject, Field::subject);
    return fields;
}

UndoStep UndoStep::between(const QList<PlannedMessage>& was, const QList<PlannedMessage>& is)
{
    UndoStep step;
    // The common case (an edit, a claim, a pause): the same messages in the same places.
    if (sameIds(was, is)) {
        for (qsizetype i = 0; i < was.size(); ++i) {
            if (unchanged(was[i], is[i]))
                continue;
            step.before.append({i, was[i]});
            step.after.append({i, is[i]});
            step.fields |= changedFields(was[i], is[i]);
        }
        return step;
    }
    QHash<QUuid, qsizetype> wasAt;
    wasAt.reserve(was.size());
    for (qsizetype i = 0; i < was.size(); ++i)
        wasAt.insert(was[i].id, i);
    // Messages added at once (an import) are all on the `after` side: room for them up front.
    step.after.reserve(std::max<qsizetype>(0, is.size() - was.size()));
    // The messages still there and unchanged; every other one of `was` is on the `before` side.
    QSet<QUuid> same;
    for (qsizetype j = 0; j < is.size(); ++j) {
        const qsizetype i = wasAt.value(is[j].id, -1);
        if (i >= 0 && unchanged(was[i], is[j])) {
            same.insert(is[j].id);
            continue;
        }
        step.after.append({j, is[j]});
        if (i >= 0)
            step.fields |= changedFields(was[i], is[j]);
    }
    for (qsizetype i = 0; i < was.size(); ++i) {
        if (!same.contains(was[i].id))
            step.before.append({i, was[i]});
    }
    return step;
}

bool UndoStep::claimsOnly() const
{
    return !isEmpty() && fields == Field::lastSent && before.size() == after.size();
}

bool UndoStep::joins(const UndoStep& next) const
{
    const auto one = [](const UndoStep& step) {
        return step.before.size() == 1 && step.after.size() == 1 &&
               step.before[0].message.id == step.after[0].message.id;
    };
    const unsigned mine = fields & ~Field::lastSent;
    // A toggle of Paused is a deliberate act each time, never a run of keys.
    return one(*this) && one(next) && mine != Field::paused &&
           next.before[0].message.id == before[0].message.id &&
           (next.fields & ~Field::lastSent) == mine;
}

void UndoStep::absorb(const UndoStep& next)
{
    after = next.after;
    fields |= next.fields;
}

QList<PlannedMessage> UndoStep::undo(QList<PlannedMessage> current)
{
    return place(std::move(current), after, before);
}

QList<PlannedMessage> UndoStep::redo(QList<PlannedMessage> current)
{
    return place(std::move(current), before, after);
}
