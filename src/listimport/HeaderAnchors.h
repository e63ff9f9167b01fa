#pragma once

#include <QStringList>

// Words that the first line of an address book's export carries, which columns are recognised
// by (lower case; matched, never shown, so never translated), in the languages those exports
// come in.
namespace HeaderAnchors {

// A birthday split over three columns.
inline const QStringList birthYear{QStringLiteral("birth year"), QStringLiteral("geburtsjahr"),
                                   QStringLiteral("year of birth")};
inline const QStringList birthMonth{QStringLiteral("birth month"), QStringLiteral("geburtsmonat"),
                                    QStringLiteral("month of birth")};
inline const QStringList birthDay{QStringLiteral("birth day"), QStringLiteral("geburtstag tag"),
                                  QStringLiteral("day of birth")};
// A name split over two columns, and the columns that only spell it out.
inline const QStringList givenName{QStringLiteral("given"),    QStringLiteral("first name"),
                                   QStringLiteral("vorname"),  QStringLiteral("prénom"),
                                   QStringLiteral("voornaam"), QStringLiteral("nombre")};
inline const QStringList familyName{QStringLiteral("family"),        QStringLiteral("last name"),
                                    QStringLiteral("surname"),       QStringLiteral("nachname"),
                                    QStringLiteral("achternaam"),    QStringLiteral("apellido"),
                                    QStringLiteral("nom de famille")};
inline const QStringList spelledName{QStringLiteral("phonetic"), QStringLiteral("yomi")};

} // namespace HeaderAnchors
