/*
 * Finds and loads the .qm files for a locale, once for the app's catalogue and once for Qt's. For
 * each, installCatalogue() asks nearestFile() for a path and hands the loaded translator to the
 * application object, which must exist by then. The two are independent: one may be missing while
 * the other loads.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

Installed install(const QLocale& locale)
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return Installed{installCatalogue(appCatalogue, locale),
                     installCatalogue(qtFolder + QStringLiteral("/qtbase"), locale)};
}

QString nearestFile(const QString& catalogue, const QLocale& locale)
{
    const auto file = [&](const QString& name) {
        return catalogue + u'_' + name + QStringLiteral(".qm");
    };
    for (const QString& language : locale.uiLanguages()) {
        // "pt-BR", then "pt".
        QStringList parts = QString(language).replace(u'-', u'_').split(u'_');
        // Drops one part at a time from the end: "zh-Hant-TW" tries zh_Hant_TW, then zh_Hant, then
        // zh.
        for (; !parts.isEmpty(); parts.removeLast()) {
            if (QFileInfo::exists(file(parts.join(u'_'))))
                return file(parts.join(u'_'));
        }
        // The language of another region, before the next language and before English: a
        // Portuguese reader in Portugal reads Brazil's list more easily than none.
        const QFileInfo name(catalogue);
        const QString code = QLocale::languageToCode(QLocale(language).language());
        // Sorted by name, so the choice does not depend on the folder's own order: of pt_AO and
        // pt_BR, pt_AO is taken.
        const QStringList regions =
            QDir(name.path())
                .entryList({name.fileName() + u'_' + code + QStringLiteral("_*.qm")}, QDir::Files,
                           QDir::Name);
        // QLocale turns a name it does not know into the C locale, which must not select a file.
        if (!regions.isEmpty() && QLocale(language).language() != QLocale::C)
            return name.path() + u'/' + regions.constFirst();
    }
    return {};
}

QString installCatalogue(const QString& catalogue, const QLocale& locale)
{
    const QString nearest = nearestFile(catalogue, locale);
    if (nearest.isEmpty())
        return {};
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(nearest) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return {};
    }
    return translator->filePath();
}

} // namespace Translations
