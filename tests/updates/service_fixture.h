/*
 * Turns short story descriptions into catalog JSON, lists the image names such a catalog refers
 * to, and packs named byte arrays into a ZIP archive with libzip. catalogJson() and mediaOf()
 * build names by the same rule, id plus ".webp", so a change to one needs the same change in the
 * other.
 */
#pragma once

// Catalog documents and packages for the update service tests.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>
#include <zip.h>

namespace fixture {

struct StorySpec {
    QString id;
    bool completed = false;
    QStringList achievements;
};

// A catalog.json; every story has a logo "<id>.webp" and a badge goal "badge1",
// every achievement an icon "<id>.webp".
inline QByteArray catalogJson(const QString& version, const QList<StorySpec>& stories,
    const QStringList& decks, int schema = 1, const QString& brokenLogo = {})
{
    // The explicit array() calls make empty lists come out as [] even when no story or deck is
    // given.
    nlohmann::json json { { "schema_version", schema }, { "version", version.toStdString() },
        { "stories", nlohmann::json::array() }, { "decks", nlohmann::json::array() } };
    int number = 0;
    for (const StorySpec& s : stories) {
        // Braced lists are evaluated from left to right, so number is already raised when the logo
        // is chosen below. The first story therefore sees 1 and is the only one to take
        // brokenLogo.
        nlohmann::json story { { "id", s.id.toStdString() }, { "number", ++number },
            { "title", ("Т-" + s.id).toStdString() }, { "status", s.completed ? "completed" : "ongoing" },
            { "writers", nlohmann::json::array() },
            { "logo", (brokenLogo.isEmpty() || number > 1 ? s.id + ".webp" : brokenLogo).toStdString() },
            { "goals",
                nlohmann::json::array({ { { "id", "badge1" }, { "kind", "badge" }, { "name", "Бейдж" } },
                    { { "id", "mirror" }, { "kind", "mirror" }, { "name", "Зеркала" } } }) },
            { "achievements", nlohmann::json::array() }, { "romance", nlohmann::json::array() } };
        for (const QString& a : s.achievements)
            story["achievements"].push_back({ { "id", a.toStdString() }, { "index", 1 }, { "name", "x" },
                { "icon", (a + ".webp").toStdString() } });
        json["stories"].push_back(story);
    }
    for (const QString& d : decks)
        json["decks"].push_back({ { "id", d.toStdString() }, { "number", 1 }, { "kind", "shop" },
            { "cards", nlohmann::json::array() } });
    return QByteArray::fromStdString(json.dump());
}

// Names follow the order of the stories, each logo before its achievements' icons. A brokenLogo is
// unknown here: the first story is still listed under its regular name.
inline QStringList mediaOf(const QList<StorySpec>& stories)
{
    QStringList names;
    for (const StorySpec& s : stories) {
        names << s.id + ".webp";
        for (const QString& a : s.achievements)
            names << a + ".webp";
    }
    return names;
}

// A ZIP archive with the given entries; a name ending in "/" is a directory.
inline bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        const QByteArray raw = name.toUtf8();
        if (name.endsWith('/')) {
            zip_dir_add(archive, raw.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // libzip releases this block itself, as the last argument of zip_source_buffer() asks, so
        // it must come from malloc. At least one byte is allocated to give empty entries a real
        // pointer.
        void* copy = malloc(size_t(qMax<qsizetype>(bytes.size(), 1)));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        // With the overwrite flag a repeated name replaces the earlier entry.
        if (zip_file_add(archive, raw.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive owns the source only after a successful add, so on failure it is freed
            // here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The file is written only now, so write errors appear in this result.
    return zip_close(archive) == 0;
}

} // namespace fixture
