#pragma once

#include <QString>
#include <QStringView>

// Contacts exported from phones and address books as vCards (2.1, 3.0 and 4.0), turned into the
// lines of a list so that the same preview shows them: a header "Name,Mobile,E-mail,Birthday"
// and one line per card.
//
// Folded lines are joined, QUOTED-PRINTABLE values (with their soft line breaks) decoded in their
// CHARSET, escaped commas, semicolons and line breaks unescaped. The name is FN, else N's given
// and family names; the number is the first TEL whose type says CELL, else the first TEL; the
// e-mail the first EMAIL; the birthday BDAY as yyyy-MM-dd, or --MM-dd without a year (also where
// X-APPLE-OMIT-YEAR marks the year as a stand-in). Every other property (PHOTO and its kind) is
// passed over where it lies: nothing of it is copied.
namespace ListImport::VCard {

// Whether the text is a vCard file: its first line, past white space, is BEGIN:VCARD.
bool isVCard(QStringView text);

// The cards as the lines of a comma-separated list, every cell quoted.
QString toList(QStringView text);

} // namespace ListImport::VCard
