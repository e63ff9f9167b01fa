#pragma once

#include <QLocale>
#include <QString>

// The user's language: the app's own texts from the lists compiled into the binary, and Qt's
// standard dialogs and buttons from the system's Qt translations where they are installed.
namespace Translations {

// Where the app's lists live in the binary: the catalogue name followed by _<language>.qm.
inline const QString appCatalogue = QStringLiteral(":/i18n/quillon-vanta");

// The files an installation loaded for the locale: empty where none matched its languages, and
// those texts stay in English.
struct Installed {
    QString app; // the file of the app's own texts
    QString qt;  // the file of Qt's texts
};

// Installs, on the running application, the translations nearest to the locale's languages
// (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG for the system locale). They live as long as it.
Installed install(const QLocale& locale = QLocale::system());

// The file of `catalogue` nearest to the locale's languages, taken in their order: the language
// with its region, then without, then the same language of another region (pt_PT reads pt_BR);
// empty when none of them has one, and the texts stay in English.
QString nearestFile(const QString& catalogue, const QLocale& locale);

// Installs the translation of one catalogue nearest to the locale's languages; the file, or an
// empty text when the catalogue has no translation for them.
QString installCatalogue(const QString& catalogue, const QLocale& locale);

} // namespace Translations
