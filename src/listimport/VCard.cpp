#include "listimport/VCard.h"

#include "listimport/ListFile.h"

#include <optional>
#include <QByteArray>
#include <QStringList>

namespace ListImport::VCard {

namespace {

// One card's parts that a list needs.
struct Card {
    QString formatted;
    QString given;
    QString family;
    QString mobile;
    QString phone;
    QString email;
    QString birthday;
};

// One content line: its property name (upper case, without a group), parameters and raw value.
struct Property {
    QString name;
    QStringList parameters; // upper case, as written: "TYPE=CELL", "CELL", "CHARSET=UTF-8"
    QStringView value;
};

bool startsWithNoCase(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// Whether a content line names a property a list uses (or a card's start or end).
bool isWanted(QStringView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != u':' && line[end] != u';')
        ++end;
    QStringView name = line.first(end);
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.sliced(dot + 1);
    for (const QStringView used : {u"FN", u"N", u"TEL", u"EMAIL", u"BDAY", u"BEGIN", u"END"}) {
        if (name.compare(used, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The next unfolded line from `at`: continuation lines (starting with a space or tab) join it,
// and so does the line after a quoted-printable soft break ("=" at its end). Returns the line's
// pieces joined only when it was folded; a plain line stays a view of the text.
struct LineReader {
    QStringView text;
    qsizetype at = 0;
    QString joined;

    static qsizetype lineEnd(QStringView text, qsizetype from)
    {
        const qsizetype feed = text.indexOf(u'\n', from);
        return feed < 0 ? text.size() : feed;
    }

    std::optional<QStringView> next()
    {
        if (at >= text.size())
            return std::nullopt;
        joined.clear();
        bool folded = false;
        qsizetype end = lineEnd(text, at);
        QStringView line = text.sliced(at, end - at);
        if (line.endsWith(u'\r'))
            line.chop(1);
        at = end + 1;
        const bool quotedPrintable = line.contains(u"QUOTED-PRINTABLE", Qt::CaseInsensitive);
        // A property the list does not use (a photo's thousands of folded lines) is passed over
        // without joining it.
        const bool wanted = isWanted(line);
        for (;;) {
            const bool soft = quotedPrintable && line.endsWith(u'=') && at < text.size();
            const bool continued = at < text.size() && (text[at] == u' ' || text[at] == u'\t');
            if (!soft && !continued)
                break;
            end = lineEnd(text, at);
            QStringView piece = text.sliced(at, end - at);
            if (piece.endsWith(u'\r'))
                piece.chop(1);
            if (continued)
                piece = piece.sliced(1);
            at = end + 1;
            if (wanted) {
                if (!folded) {
                    joined = line.toString();
                    folded = true;
                }
                if (soft)
                    joined.chop(1);
                joined += piece;
            }
            line = piece;
        }
        return folded ? QStringView(joined) : line;
    }
};

std::optional<Property> property(QStringView line)
{
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return std::nullopt;
    const QStringList head = line.first(colon).toString().toUpper().split(u';');
    QString name = head.first();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.sliced(dot + 1);
    return Property{name, head.mid(1), line.sliced(colon + 1)};
}

// The value of a parameter ("TYPE=CELL,VOICE" gives "CELL,VOICE"); bare 2.1 parameters name
// themselves.
bool hasParameter(const Property& p, QStringView key, QStringView value)
{
    for (const QString& parameter : p.parameters) {
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals < 0) {
            if (parameter == value)
                return true;
            continue;
        }
        if (QStringView(parameter).first(equals) != key)
            continue;
        QString values = parameter.sliced(equals + 1);
        values.remove(u'"');
        if (value.isEmpty() || values.split(u',').contains(value))
            return true;
    }
    return false;
}

QString parameterValue(const Property& p, QStringView key)
{
    for (const QString& parameter : p.parameters) {
        if (parameter.startsWith(key) && parameter.size() > key.size() &&
            parameter[key.size()] == u'=')
            return parameter.sliced(key.size() + 1).remove(u'"');
    }
    return {};
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The value as text: quoted-printable bytes decoded in the card's charset (UTF-8 unless named).
QString decoded(const Property& p)
{
    if (!hasParameter(p, u"ENCODING", u"QUOTED-PRINTABLE"))
        return p.value.toString();
    QByteArray bytes;
    for (qsizetype i = 0; i < p.value.size(); ++i) {
        const QChar c = p.value[i];
        if (c == u'=' && i + 2 < p.value.size() && hexValue(p.value[i + 1]) >= 0 &&
            hexValue(p.value[i + 2]) >= 0) {
            bytes.append(char(hexValue(p.value[i + 1]) * 16 + hexValue(p.value[i + 2])));
            i += 2;
        } else if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
        } else {
            bytes.append(QString(c).toUtf8());
        }
    }
    const QString charset = parameterValue(p, u"CHARSET");
    return ListFile::decode(bytes, charset.isEmpty() ? QStringLiteral("UTF-8") : charset)
        .value_or(QString::fromUtf8(bytes));
}

// The components of a structured value, split at unescaped semicolons, each unescaped.
QStringList components(const QString& value)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == u';') {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString unescaped(const QString& value)
{
    return components(value).join(u';');
}

// BDAY as a list reads it: yyyy-MM-dd, or --MM-dd without a year.
QString birthday(const Property& p)
{
    QString value = p.value.toString().trimmed();
    if (const qsizetype time = value.indexOf(u'T'); time > 0)
        value.truncate(time);
    if (value.startsWith(u"--"))
        return value;
    value.remove(u'-');
    if (value.size() != 8)
        return p.value.toString(); // shown as written, and marked as not read
    if (!parameterValue(p, u"X-APPLE-OMIT-YEAR").isEmpty())
        return QStringLiteral("--") + value.sliced(4, 2) + u'-' + value.sliced(6, 2);
    return value.first(4) + u'-' + value.sliced(4, 2) + u'-' + value.sliced(6, 2);
}

void take(Card& card, const Property& p)
{
    if (p.name == u"FN") {
        card.formatted = unescaped(decoded(p)).trimmed();
    } else if (p.name == u"N") {
        const QStringList parts = components(decoded(p));
        card.family = parts.value(0).trimmed();
        card.given = parts.value(1).trimmed();
    } else if (p.name == u"TEL") {
        QString number = unescaped(decoded(p)).trimmed();
        // vCard 4.0 may write the number as a URI.
        if (number.startsWith(u"tel:", Qt::CaseInsensitive))
            number = number.sliced(4);
        if (hasParameter(p, u"TYPE", u"CELL") && card.mobile.isEmpty())
            card.mobile = number;
        else if (card.phone.isEmpty())
            card.phone = number;
    } else if (p.name == u"EMAIL" && card.email.isEmpty()) {
        card.email = unescaped(decoded(p)).trimmed();
    } else if (p.name == u"BDAY") {
        card.birthday = birthday(p);
    }
}

QString quoted(const QString& cell)
{
    QString result = cell;
    result.replace(u'"', QStringLiteral("\"\""));
    return u'"' + result + u'"';
}

void write(QString& list, const Card& card)
{
    QString name = card.formatted;
    if (name.isEmpty())
        name = (card.given + u' ' + card.family).trimmed();
    const QString number = card.mobile.isEmpty() ? card.phone : card.mobile;
    list += quoted(name) + u',' + quoted(number) + u',' + quoted(card.email) + u',' +
            quoted(card.birthday) + u'\n';
}

} // namespace

bool isVCard(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    return startsWithNoCase(text.sliced(at), u"BEGIN:VCARD");
}

QString toList(QStringView text)
{
    QString list = QStringLiteral("\"Name\",\"Mobile\",\"E-mail\",\"Birthday\"\n");
    LineReader reader{text, 0, {}};
    std::optional<Card> card;
    while (const auto line = reader.next()) {
        if (startsWithNoCase(*line, u"BEGIN:VCARD")) {
            card.emplace();
        } else if (startsWithNoCase(*line, u"END:VCARD")) {
            if (card)
                write(list, *card);
            card.reset();
        } else if (card) {
            if (const auto p = property(*line))
                take(*card, *p);
        }
    }
    return list;
}

} // namespace ListImport::VCard
