#include "app/Translations.h"

#include <QCoreApplication>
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

QString installCatalogue(const QString& catalogue, const QLocale& locale)
{
    const QFileInfo file(catalogue);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, file.fileName(), QStringLiteral("_"), file.path()) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return {};
    }
    return translator->filePath();
}

} // namespace Translations
