/*
 * Loads the packed fonts into Qt's font database, lets two short family names resolve to the real
 * ones, and installs Qt's Russian catalogs. registerFonts() runs both font steps on the calling
 * thread; a caller that wants the file loading elsewhere calls the two halves itself. One bad font
 * file or absent catalog does not stop the rest: fonts report through FontRegistration,
 * translations through the returned count.
 */
#include "ui/fonts.h"

#include "app/log.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QResource>
#include <QTranslator>

namespace kivelle {

namespace {

// registerFontFiles() recognises the icon font by "material-icons" in its path, so a renamed or
// moved file must keep that text or iconFamily stays empty.
const char* const fontFiles[] = {
    ":/fonts/@expo-google-fonts/nunito/400Regular/Nunito_400Regular.ttf",
    ":/fonts/@expo-google-fonts/nunito/500Medium/Nunito_500Medium.ttf",
    ":/fonts/@expo-google-fonts/nunito/600SemiBold/Nunito_600SemiBold.ttf",
    ":/fonts/@expo-google-fonts/nunito/700Bold/Nunito_700Bold.ttf",
    ":/fonts/@expo-google-fonts/nunito/800ExtraBold/Nunito_800ExtraBold.ttf",
    ":/fonts/@expo-google-fonts/playfair-display/600SemiBold/PlayfairDisplay_600SemiBold.ttf",
    ":/fonts/@expo-google-fonts/playfair-display/700Bold/PlayfairDisplay_700Bold.ttf",
    ":/fonts/@expo-google-fonts/marck-script/400Regular/MarckScript_400Regular.ttf",
    ":/fonts/material-icons-round.otf",
};

} // namespace

void addFontSubstitutions()
{
    // The theme names the families by their short names.
    QFont::insertSubstitution(QStringLiteral("Playfair"), QStringLiteral("Playfair Display"));
    QFont::insertSubstitution(QStringLiteral("Marck"), QStringLiteral("Marck Script"));
}

FontRegistration registerFontFiles()
{
    FontRegistration result;
    for (const char* file : fontFiles) {
        const QString path = QString::fromLatin1(file);
        // The files are stored uncompressed, so the font database and every
        // face made from it (one per thread that draws text) read the bytes
        // in place instead of copying and inflating the file each time.
        const QResource resource(path);
        // fromRawData() neither copies nor owns the bytes, so they are valid only while the
        // resource stays registered. A compressed resource takes the other branch and gets an
        // inflated array of its own.
        const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
            : resource.uncompressedData();
        // An absent or empty resource yields no data and gets -1 here, the same id Qt returns for
        // a font it rejects, so one check below handles both.
        const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
        if (id < 0) {
            qCWarning(lcKivelle) << "шрифт не загружен:" << path;
            result.ok = false;
            continue;
        }
        // The family name is asked of the database because it comes from inside the font, not from
        // the file name.
        if (path.contains(QLatin1String("material-icons"))) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                result.iconFamily = families.first();
        }
    }
    return result;
}

FontRegistration registerFonts()
{
    addFontSubstitutions();
    return registerFontFiles();
}

int installQtTranslations(QCoreApplication* app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int installed = 0;
    for (const QString& name : { QStringLiteral("qtbase"), QStringLiteral("qtdeclarative") }) {
        auto* translator = new QTranslator(app);
        // load() falls back from the full locale to the bare language, so ru_RU also finds
        // qtbase_ru.qm.
        if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), name, QStringLiteral("_"), dir)
            && QCoreApplication::installTranslator(translator)) {
            ++installed;
        } else {
            qCDebug(lcKivelle) << "нет перевода Qt:" << name;
            // The translator is already a child of app; without the delete an unused one would
            // live as long as app does.
            delete translator;
        }
    }
    return installed;
}

} // namespace kivelle
