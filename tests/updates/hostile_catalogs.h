#pragma once

// Catalogs no publisher should ever send, made in memory at the size asked
// for, for the tests and the benchmark of the catalog's limits. Each is a
// valid catalog.json but for its size, its nesting or its number of stories.

#include <QByteArray>
#include <QString>

namespace fixture {

// The one image every game-like story uses, as logo, icon and portrait.
inline const QString kHostileImage = QStringLiteral("m.webp");

namespace detail {

// One story shaped like the game's: a logo, a badge, `achievements`
// achievements and two romance lines with a portrait each; every image is
// kHostileImage. 34 records with 30 achievements.
inline void appendStory(QByteArray& json, int n, int achievements, const QByteArray& name = "Ачивка")
{
    const QByteArray id = "s" + QByteArray::number(n);
    const QByteArray image = kHostileImage.toUtf8();
    json += R"({"id":")" + id + R"(","number":)" + QByteArray::number(n) + R"(,"title":"История )" + id
        + R"(","status":"ongoing","writers":["Автор"],"logo":")" + image
        + R"(","goals":[{"id":"badge1","kind":"badge1","name":"Бейдж"}],"achievements":[)";
    for (int a = 1; a <= achievements; ++a) {
        if (a > 1)
            json += ',';
        json += R"({"id":")" + id + "a" + QByteArray::number(a) + R"(","index":)" + QByteArray::number(a)
            + R"(,"name":")" + name + R"(","icon":")" + image + R"("})";
    }
    json += R"(],"romance":[)";
    for (int r = 1; r <= 2; ++r) {
        if (r > 1)
            json += ',';
        json += R"({"id":")" + id + "r" + QByteArray::number(r)
            + R"(","name":"Герой","variants":[],"portraits":[")" + image + R"("]})";
    }
    json += "]}";
}

inline QByteArray head(const QString& version)
{
    return R"({"schema_version":1,"version":")" + version.toUtf8() + R"(","stories":[)";
}

inline const QByteArray kTail = R"(],"decks":[]})";

} // namespace detail

// `stories` game-like stories (see detail::appendStory); each achievement's
// name is `nameBytes` long when that is given.
inline QByteArray gameLikeCatalog(
    const QString& version, int stories, int achievementsPerStory = 30, int nameBytes = 0)
{
    QByteArray json = detail::head(version);
    const QByteArray name = nameBytes > 0 ? QByteArray(nameBytes, 'x') : QByteArray("Ачивка");
    for (int n = 1; n <= stories; ++n) {
        if (n > 1)
            json += ',';
        detail::appendStory(json, n, achievementsPerStory, name);
    }
    return json + detail::kTail;
}

// As many game-like stories as it takes for the document to reach `bytes`.
inline QByteArray catalogOfSize(const QString& version, qint64 bytes)
{
    QByteArray json = detail::head(version);
    json.reserve(bytes + 4096);
    for (int n = 1; json.size() < bytes; ++n) {
        if (n > 1)
            json += ',';
        detail::appendStory(json, n, 30);
    }
    return json + detail::kTail;
}

// A one-story catalog that also holds, under a key the format ignores,
// arrays nested `depth` deep.
inline QByteArray nestedCatalog(const QString& version, int depth)
{
    return R"({"version":")" + version.toUtf8()
        + R"(","stories":[{"id":"s1","number":1,"title":"Т","writers":[],"goals":[],"achievements":[],)"
          R"("romance":[]}],"decks":[],"extra":)"
        + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

// `count` stories with nothing but the keys the format requires, and no image.
inline QByteArray tinyStoriesCatalog(const QString& version, int count)
{
    QByteArray json = R"({"version":")" + version.toUtf8() + R"(","stories":[)";
    json.reserve(qsizetype(count) * 100 + 64);
    for (int n = 1; n <= count; ++n) {
        if (n > 1)
            json += ',';
        json += R"({"id":"s)" + QByteArray::number(n) + R"(","number":)" + QByteArray::number(n)
            + R"(,"title":"","writers":[],"goals":[],"achievements":[],"romance":[]})";
    }
    json += R"(],"decks":[]})";
    return json;
}

} // namespace fixture
