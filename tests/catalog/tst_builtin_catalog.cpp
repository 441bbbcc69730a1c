#include "app/version.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

#include <vector>

using nlohmann::json;

namespace {

const QString kCatalog = QStringLiteral(":/assets/catalog/catalog.json");
const QString kMedia = QStringLiteral(":/assets/catalog/media/");

// The proportions each kind of catalog picture is drawn at (width : height).
struct Use {
    QString name;
    QSize aspect;
};

json readCatalog()
{
    QFile file(kCatalog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return json::parse(file.readAll().toStdString());
}

QString text(const json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

bool isMediaName(const QString& name)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9_\\-]{1,64}\\.webp$"));
    return rule.match(name).hasMatch();
}

// Every image the catalog names, in catalog order, with the aspect of its kind.
std::vector<Use> imageUses(const json& catalog)
{
    std::vector<Use> uses;
    for (const json& story : catalog.at("stories")) {
        if (story.contains("logo"))
            uses.push_back({ text(story.at("logo")), { 673, 318 } });
        for (const json& achievement : story.at("achievements"))
            uses.push_back({ text(achievement.at("icon")), { 1, 1 } });
        for (const json& romance : story.at("romance"))
            for (const json& portrait : romance.at("portraits"))
                uses.push_back({ text(portrait), { 1, 1 } });
    }
    for (const json& deck : catalog.at("decks"))
        for (const json& card : deck.at("cards"))
            if (card.contains("image"))
                uses.push_back({ text(card.at("image")), { 109, 143 } });
    return uses;
}

} // namespace

class TestBuiltinCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parses()
    {
        const json catalog = readCatalog();
        QVERIFY(catalog.is_object());
        QCOMPARE(catalog.value("schema_version", 0), 1);
        // Lower than any published catalog, so the first download replaces it.
        QCOMPARE(text(catalog.at("version")), QStringLiteral("2024.01"));
        QVERIFY(catalog.at("stories").size() >= 14);
    }

    void imageIsPackedAndDecodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("aspect");
        for (const Use& use : imageUses(readCatalog()))
            QTest::newRow(qPrintable(use.name)) << use.name << use.aspect;
    }

    void imageIsPackedAndDecodes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, aspect);
        QVERIFY(isMediaName(name));
        QVERIFY2(QFile::exists(kMedia + name), qPrintable(name));
        const QImage image(kMedia + name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(qint64(image.width()) * aspect.height(), qint64(image.height()) * aspect.width());
        QVERIFY(image.width() >= 100);
    }

    void onlyNamedImagesArePacked()
    {
        QSet<QString> named;
        for (const Use& use : imageUses(readCatalog()))
            named.insert(use.name);
        const QStringList packed = QDir(kMedia).entryList(QDir::Files);
        QCOMPARE(QSet<QString>(packed.begin(), packed.end()), named);
    }

    void idsFollowOneScheme()
    {
        const json catalog = readCatalog();
        QSet<QString> storyIds;
        for (const json& story : catalog.at("stories")) {
            const QString id = text(story.at("id"));
            QCOMPARE(id, QStringLiteral("s%1").arg(story.at("number").get<int>(), 3, 10, QLatin1Char('0')));
            QVERIFY2(!storyIds.contains(id), qPrintable(id));
            storyIds.insert(id);
            for (const json& goal : story.at("goals"))
                QCOMPARE(text(goal.at("id")), id + QLatin1Char(':') + text(goal.at("kind")));
            for (const json& achievement : story.at("achievements"))
                QCOMPARE(text(achievement.at("id")),
                    id + QStringLiteral(":a%1").arg(achievement.at("index").get<int>()));
            for (const json& romance : story.at("romance"))
                QVERIFY(text(romance.at("id")).startsWith(id + QStringLiteral(":ll:")));
        }
        for (const json& deck : catalog.at("decks")) {
            const QString id = QStringLiteral("d%1").arg(deck.at("number").get<int>());
            QCOMPARE(text(deck.at("id")), id);
            for (const json& card : deck.at("cards"))
                QCOMPARE(text(card.at("id")), id + QStringLiteral(":c%1").arg(card.at("index").get<int>()));
        }
    }

    void changelogIsPacked()
    {
        QFile file(QStringLiteral(":/CHANGELOG.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString changelog = QString::fromUtf8(file.readAll());
        QVERIFY(
            changelog.contains(QStringLiteral("\n## %1 — ").arg(QLatin1String(kivelle::kProgramVersion))));
    }
};

QTEST_MAIN(TestBuiltinCatalog)
#include "tst_builtin_catalog.moc"
