// kivelle_catalog_art CATALOG_JSON OUT_DIR
//
// Draws every image that a catalog.json names (story covers, achievement
// icons, romance portraits, card faces) into OUT_DIR, one WebP file per name,
// and removes the WebP files there that the catalog no longer names. The build
// runs it for the built-in catalog and packs OUT_DIR into the resources.

#include "catalog_art.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using kivelle::art::ImageKind;
using nlohmann::json;

namespace {

// One picture to draw; the name is also its file name in OUT_DIR.
struct Wanted {
    QString name;
    ImageKind kind;
};

// Gathers the distinct image names of a catalog. The vector keeps the order of first mention for
// drawing, and the map answers which names are known. Only add() changes them, and it grows both
// together.
class Collector {
public:
    // Throws on a value that is not text, breaks the name rule or clashes in kind. A name repeated
    // with the same kind is accepted and kept once.
    void add(const json& value, ImageKind kind)
    {
        if (!value.is_string())
            throw std::runtime_error("an image name is not a text: " + value.dump());
        const QString name = QString::fromStdString(value.get<std::string>());
        // The same rule as for any catalog's media: the name stays inside OUT_DIR.
        static const QRegularExpression rule(
            QRegularExpression::anchoredPattern(QStringLiteral(R"([A-Za-z0-9_\-]{1,64}\.webp)")));
        // The pattern is anchored at both ends, so ../a.webp, a.WEBP and a bare .webp all fail.
        if (!rule.match(name).hasMatch())
            throw std::runtime_error("not a valid image name: " + name.toStdString());
        // emplace leaves an existing entry as it is, so it->second is the kind of the first
        // mention: a.webp as Cover and later as Portrait throws, since one file cannot hold both
        // pictures.
        const auto [it, inserted] = m_kinds.emplace(name, kind);
        if (!inserted && it->second != kind)
            throw std::runtime_error("one image name used for two kinds of picture: " + name.toStdString());
        if (inserted)
            m_wanted.push_back({ name, kind });
    }
    const std::vector<Wanted>& wanted() const { return m_wanted; }
    bool contains(const QString& name) const { return m_kinds.count(name) > 0; }

private:
    std::vector<Wanted> m_wanted;
    std::map<QString, ImageKind> m_kinds;
};

// Absent and null both count as an empty list, so callers loop without checks; another type
// throws. The result refers into object or to the static empty array, so object must outlive it.
const json& arrayAt(const json& object, const char* key)
{
    static const json empty = json::array();
    if (!object.contains(key) || object.at(key).is_null())
        return empty;
    if (!object.at(key).is_array())
        throw std::runtime_error(std::string("\"") + key + "\" is not an array");
    return object.at(key);
}

// A story's logo and a card's image may be absent or null. An achievement's icon may not: at()
// throws when it is missing, and add() rejects null.
Collector collect(const json& catalog)
{
    Collector images;
    for (const json& story : arrayAt(catalog, "stories")) {
        if (story.contains("logo") && !story.at("logo").is_null())
            images.add(story.at("logo"), ImageKind::Cover);
        for (const json& achievement : arrayAt(story, "achievements"))
            images.add(achievement.at("icon"), ImageKind::AchievementIcon);
        for (const json& romance : arrayAt(story, "romance"))
            for (const json& portrait : arrayAt(romance, "portraits"))
                images.add(portrait, ImageKind::Portrait);
    }
    for (const json& deck : arrayAt(catalog, "decks"))
        for (const json& card : arrayAt(deck, "cards"))
            if (card.contains("image") && !card.at("image").is_null())
                images.add(card.at("image"), ImageKind::CardFace);
    return images;
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write leaves
// an earlier picture at path as it was.
void writeWebp(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            "cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    QImageWriter writer(&file, "webp");
    writer.setQuality(88);
    if (!writer.write(image) || !file.commit())
        throw std::runtime_error(
            "cannot write " + path.toStdString() + ": " + writer.errorString().toStdString());
}

int run(const QString& catalogPath, const QString& outDir)
{
    if (!QImageWriter::supportedImageFormats().contains("webp"))
        throw std::runtime_error("Qt has no WebP writer here (install qt6-image-formats-plugins)");

    QFile file(catalogPath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + catalogPath.toStdString());
    const json catalog = json::parse(file.readAll().toStdString());
    if (!catalog.is_object())
        throw std::runtime_error("the catalog is not a JSON object");
    // The whole catalog is checked before OUT_DIR is touched, so a bad one throws while the old
    // images are still there.
    const Collector images = collect(catalog);

    QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + outDir.toStdString());
    // entryList returns a finished list, so removing files inside the loop does not disturb it.
    for (const QString& old : dir.entryList({ QStringLiteral("*.webp") }, QDir::Files))
        if (!images.contains(old))
            dir.remove(old);
    for (const Wanted& image : images.wanted())
        writeWebp(kivelle::art::drawImage(image.kind, image.name), dir.filePath(image.name));
    std::printf("catalog art: %zu images in %s\n", images.wanted().size(), qPrintable(outDir));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // for the image format plugins
    const QStringList args = app.arguments();
    // The program's own name counts, so two arguments make three. Exit code 2 means wrong usage, 1
    // a failed run.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kivelle_catalog_art CATALOG_JSON OUT_DIR\n");
        return 2;
    }
    try {
        return run(args.at(1), args.at(2));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "catalog art: %s\n", error.what());
        return 1;
    }
}
