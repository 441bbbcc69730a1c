// kivelle-release: the publisher's side of signed releases.
//
//   keygen OUT                         new Ed25519 key pair: OUT (secret, 0600) and OUT.pub
//   pack-catalog DIR --version V --out DIR2
//                                      checks DIR/catalog.json and its images, writes DIR2/catalog-V.zip
//   publish --app APP --version V --key SECRET --base-url URL --out TREE [--notes FILE] FILE...
//                                      writes a static release tree for any static web server
//   verify TREE --app APP --key PUBHEX checks a tree as the program would

#include "publishing/release_publishing.h"

#include "app/errors.h"
#include "app/files.h"
#include "app/json_input.h"
#include "app/paths.h"
#include "catalog/catalog.h"
#include "catalog/catalog_media.h"
#include "updates/catalog_package.h"
#include "updates/release_names.h"
#include "updates/release_signature.h"
#include "updates/update_client.h"
#include "updates/update_config.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <nlohmann/json.hpp>
#include <zip.h>

#include <cstdio>

using namespace kivelle;

namespace {

// Both streams buffer their text and nothing here flushes them by hand, so output appears when a
// buffer fills or when these objects are destroyed at program end. Lines sent to `out` and `err`
// therefore need not appear in the order they were written.
QTextStream out(stdout);
QTextStream err(stderr);

const char* const kUsage = R"(использование:
  kivelle-release keygen OUT
  kivelle-release pack-catalog DIR --version V --out DIR2
  kivelle-release publish --app kivelle|kivelle-catalog --version V --key SECRET --base-url URL --out TREE [--notes FILE] FILE...
  kivelle-release verify TREE --app APP --key PUBHEX
)";

// Marks a mistake in the command line itself. main prints the usage text after the message and
// exits with 2, while other errors exit with 1 and print no usage.
class UsageError : public Error {
public:
    using Error::Error;
};

// The arguments of one command: its options, each "--name value", and the
// positional arguments around them.
class Arguments {
public:
    // Registers each name in `known` as an option that takes a value, then parses straight away,
    // so an object that exists holds a valid command line. Values are still unchecked: handlers
    // call required() for what they cannot do without.
    Arguments(const QStringList& args, const QStringList& known)
    {
        for (const QString& name : known)
            m_parser.addOption(QCommandLineOption(name, QString(), name));
        // Makes "-version 1.2" mean the same as "--version 1.2"; by default Qt would read the
        // single dash as a cluster of one-letter options.
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // The parser expects the program's name first.
        if (!m_parser.parse(QStringList { QStringLiteral("kivelle-release") } + args)) {
            // Parsing also fails when the last option has no value, and then no name is unknown.
            // In "publish --app kivelle --out" the list is empty and the message names the last
            // argument, "--out". `args` cannot be empty here, since an empty list parses without
            // error.
            const QStringList unknown = m_parser.unknownOptionNames();
            const QString culprit = unknown.isEmpty() ? args.last() : QStringLiteral("--") + unknown.first();
            throw UsageError(QStringLiteral("неизвестный или неполный параметр ") + culprit);
        }
        positional = m_parser.positionalArguments();
    }

    // An option given with an empty value counts as missing, so callers never get an empty string.
    QString required(const QString& name) const
    {
        const QString value = m_parser.value(name);
        if (value.isEmpty())
            throw UsageError(QStringLiteral("не хватает параметра --") + name);
        return value;
    }
    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }

    // Filled once by the constructor, in command-line order; publish passes it on as the list of
    // files.
    QStringList positional;

private:
    QCommandLineParser m_parser;
};

// Refuses to replace an existing file, so a key pair cannot be overwritten by a second run.
// exists() gives the clear message, and NewOnly makes the open itself fail if the file appears in
// between. The flush is part of the check because write() may only fill a buffer, and a full disk
// would show up later.
void writeNewFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    if (file.exists())
        throw IoError(QStringLiteral("файл уже есть, он не будет перезаписан: ") + path);
    // Created with its final permissions: a secret key is never readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)
        || file.write(bytes) != bytes.size() || !file.flush())
        throw IoError(
            QStringLiteral("не удалось записать ") + path + QStringLiteral(": ") + file.errorString());
}

// Stores both keys as lowercase hex with a newline: 64 secret bytes become 128 digits, 32 public
// bytes become 64. publish reads the first form back through trimmed() and bytesFromHex(), and
// verify takes the second as --key.
int keygen(const QStringList& args)
{
    const Arguments a(args, {});
    if (a.positional.size() != 1)
        throw UsageError(QStringLiteral("keygen ждёт один путь"));
    const QString path = a.positional[0];
    const ReleaseKeyPair pair = generateReleaseKeyPair();
    const QString publicHex = QString::fromLatin1(pair.publicKey.toHex());
    writeNewFile(path, pair.secretKey.toHex() + '\n', QFile::ReadOwner | QFile::WriteOwner);
    writeNewFile(path + QStringLiteral(".pub"), publicHex.toLatin1() + '\n',
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    out << "открытый ключ: " << publicHex << "\nid ключа: " << releaseKeyId(pair.publicKey)
        << "\nсекретный ключ: " << path << " (храните его вне репозитория)\n";
    return 0;
}

// Validates the folder and its version before touching the output folder, so a bad catalog leaves
// an earlier archive in place. The archive's file name comes from the version alone.
int packCatalog(const QStringList& args)
{
    const Arguments a(args, { "version", "out" });
    if (a.positional.size() != 1)
        throw UsageError(QStringLiteral("pack-catalog ждёт одну папку каталога"));
    const QString dir = a.positional[0];
    const QString version = a.required("version");
    const QString outDir = a.required("out");
    // The version becomes part of a file name, so the complete package name is tested before any
    // path is built from it.
    if (!isSafeReleaseName(catalogPackageName(version)))
        throw UsageError(QStringLiteral("недопустимая версия: ") + version);

    const std::shared_ptr<const Catalog> catalog = validateCatalogDir(dir);
    if (catalog->version() != version)
        throw FormatError(
            QStringLiteral("в catalog.json версия «%1», а не «%2»").arg(catalog->version(), version));

    if (!QDir().mkpath(outDir))
        throw IoError(QStringLiteral("не удалось создать ") + outDir);
    const QString zipPath = joinPath(outDir, catalogPackageName(version));
    // ZIP_EXCL makes zip_open fail on an existing file, so the archive of an earlier run has to go
    // first.
    QFile::remove(zipPath);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive)
        throw IoError(QStringLiteral("не удалось создать ") + zipPath);
    QStringList entries { QStringLiteral("catalog.json") };
    for (const QString& name : checkedMedia(*catalog))
        entries << QStringLiteral("media/") + name;
    zip_dir_add(archive, "media", ZIP_FL_ENC_UTF_8);
    for (const QString& entry : entries) {
        // Each name must pass the package rule shared with the updates code before it is added.
        // Discarding drops the archive without writing it.
        if (!isCatalogPackageEntry(entry)) {
            zip_discard(archive);
            throw FormatError(QStringLiteral("лишний файл в архиве каталога: ") + entry);
        }
        // mid(6) cuts off "media/", which is six characters: "media/a.png" becomes "a.png" and is
        // joined to the media folder again as a local path.
        const QString source = entry == QLatin1String("catalog.json")
            ? joinPath(dir, entry)
            : joinPath(dir, QStringLiteral("media"), entry.mid(6));
        // Start 0 and length -1 mean the whole file. libzip reads the data only in zip_close, so
        // `source` must stay in place until then, and a read error may surface there.
        zip_source_t* file = zip_source_file(archive, QFile::encodeName(source).constData(), 0, -1);
        // A successful zip_file_add takes ownership of the source. After a failure it still
        // belongs to this function and must be freed, unless it was never created.
        if (!file || zip_file_add(archive, entry.toUtf8().constData(), file, ZIP_FL_ENC_UTF_8) < 0) {
            if (file)
                zip_source_free(file);
            zip_discard(archive);
            throw IoError(QStringLiteral("не удалось добавить ") + source);
        }
    }
    // This is where the archive is really written. A failed zip_close leaves the handle open,
    // hence the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw IoError(QStringLiteral("не удалось записать ") + zipPath);
    }
    out << zipPath << ": " << entries.size() << " файлов\n";
    return 0;
}

// Turns the command line into ReleaseTreeOptions and leaves the writing to publishReleaseTree. The
// app name must be one of the two known ones, because it becomes a folder in the tree and a line
// in the signed manifest.
int publish(const QStringList& args)
{
    const Arguments a(args, { "app", "version", "key", "base-url", "out", "notes" });
    ReleaseTreeOptions options;
    options.app = a.required("app");
    if (options.app != QLatin1String(kProgramApp) && options.app != QLatin1String(kCatalogApp))
        throw UsageError(QStringLiteral("--app: kivelle или kivelle-catalog"));
    options.version = a.required("version");
    // Reads the hex form keygen writes; trimmed() drops its final newline. 128 digits give the 64
    // bytes tested next.
    options.secretKey = bytesFromHex(QString::fromLatin1(readWholeFile(a.required("key"))).trimmed());
    if (options.secretKey.size() != 64)
        throw FormatError(QStringLiteral("файл ключа не содержит секретного ключа"));
    options.baseUrl = a.required("base-url");
    options.outDir = a.required("out");
    if (a.isSet(QStringLiteral("notes")))
        options.notes = QString::fromUtf8(readWholeFile(a.value(QStringLiteral("notes"))));
    options.files = a.positional;
    const nlohmann::json answer = publishReleaseTree(options);
    // Prints the version from the answer, not from the options, because a leading "v" is dropped
    // on the way: "v1.2" is reported as "1.2".
    out << "опубликовано: "
        << joinPath(options.outDir, QStringLiteral("v1"), QStringLiteral("apps"), options.app,
               QStringLiteral("latest"))
        << " (версия " << QString::fromStdString(answer["version"].get<std::string>()) << ", файлов "
        << answer["files"].size() << ")\n";
    return 0;
}

// Works in two stages. Reading `latest` and parsing it against the given key come first, and an
// exception there ends the command. After that, missing or differing files are only counted, so
// one run reports all of them.
int verify(const QStringList& args)
{
    const Arguments a(args, { "app", "key" });
    if (a.positional.size() != 1)
        throw UsageError(QStringLiteral("verify ждёт одну папку дерева"));
    const QString tree = a.positional[0];
    const QString app = a.required("app");
    const QString key = a.required("key").trimmed();
    if (!isHexKey(key))
        throw UsageError(QStringLiteral("--key: 64 строчные шестнадцатеричные цифры"));

    const QByteArray latest = readWholeFile(
        joinPath(tree, QStringLiteral("v1"), QStringLiteral("apps"), app, QStringLiteral("latest")));
    nlohmann::json json;
    try {
        // main catches only UsageError and Error, so a JSON library exception has to be translated
        // here.
        json = parseJson(latest);
    } catch (const nlohmann::json::exception&) {
        throw MalformedAnswerException(QStringLiteral("latest: не JSON"));
    }
    const Release release = parseRelease(app, json, { key });
    out << "подпись верна: " << app << ' ' << release.version << '\n';
    int problems = 0;
    for (const ReleaseFile& file : release.files) {
        // Maps the URL's path onto the tree: "/files/kivelle/1.2/a.zip" becomes
        // TREE/files/kivelle/1.2/a.zip. cleanPath resolves ".." first, and the added slash in the
        // prefix test keeps a sibling folder "tree2" from matching "tree".
        const QString local = QDir::cleanPath(tree + file.url.path());
        if (!local.startsWith(QDir::cleanPath(tree) + QLatin1Char('/')) || !QFileInfo(local).isFile()) {
            err << "нет файла " << file.name << " (" << file.url.toString() << ")\n";
            ++problems;
            continue;
        }
        const ManifestFile found = describeFile(local);
        if (found.size != file.size || found.sha256 != file.sha256) {
            err << "не сходится размер или SHA-256: " << file.name << '\n';
            ++problems;
            continue;
        }
        out << "  " << file.name << ": " << file.size << " байт, SHA-256 верна\n";
        // The archive is unpacked only after its size and hash have matched. The temporary folder
        // is deleted at the end of this block, also when an exception leaves it.
        if (app == QLatin1String(kCatalogApp) && file.name == catalogPackageName(release.version)) {
            QTemporaryDir staging;
            extractCatalogZip(local, staging.path());
            const auto catalog = validateCatalogDir(staging.path());
            out << "  каталог " << catalog->version() << ": " << catalog->stories().size() << " историй, "
                << catalog->decks().size() << " колод\n";
        }
    }
    // Tells whether the release lists a file whose name passes `test`. A program release needs a
    // setup program and a catalog release needs the package of its own version; a lack of either
    // adds to the problems.
    const auto has
        = [&](const std::function<bool(const QString&)>& test) { return release.file(test).has_value(); };
    if (app == QLatin1String(kProgramApp) && !has(isSetupProgramName)) {
        err << "в релизе нет установщика\n";
        ++problems;
    }
    if (app == QLatin1String(kCatalogApp)
        && !has([&](const QString& n) { return n == catalogPackageName(release.version); })) {
        err << "в релизе каталога нет архива\n";
        ++problems;
    }
    if (problems > 0) {
        err << "проблем: " << problems << '\n';
        return 1;
    }
    out << "дерево в порядке\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    // takeFirst removes the command, so each handler sees only its own arguments.
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    try {
        if (command == QLatin1String("keygen"))
            return keygen(args);
        if (command == QLatin1String("pack-catalog"))
            return packCatalog(args);
        if (command == QLatin1String("publish"))
            return publish(args);
        if (command == QLatin1String("verify"))
            return verify(args);
        err << kUsage;
        return 2;
    } catch (const UsageError& e) {
        // UsageError derives from Error, so its handler must stand first or the usage text and
        // exit code 2 would be lost.
        err << e.message() << '\n' << kUsage;
        return 2;
    } catch (const Error& e) {
        err << "ошибка: " << e.message() << '\n';
        return 1;
    }
}
