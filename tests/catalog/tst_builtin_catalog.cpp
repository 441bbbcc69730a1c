/*
 * Checks the catalog, images and changelog packed in the Qt resources against each other. Each
 * catalog test parses the JSON afresh through builtinCatalog, so the tests share no state and can
 * run alone. The image test takes its rows from catalogMedia and their expected proportions from
 * imageAspects. Another test compares the same names with the resource folder in both directions.
 */
#include "app/errors.h"
#include "app/version.h"
#include "catalog/catalog.h"
#include "catalog/catalog_media.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>

using namespace kivelle;

namespace {

// The closing slash lets a bare media name be appended to give a full resource path.
const QString kMedia = QStringLiteral(":/assets/catalog/media/");

// The built-in catalog, or null with the reason in `error`.
std::shared_ptr<const Catalog> builtinCatalog(QString* error = nullptr)
{
    QFile file(QStringLiteral(":/assets/catalog/catalog.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    try {
        return Catalog::parse(file.readAll());
    } catch (const Error& e) {
        if (error)
            *error = e.message();
        return nullptr;
    }
}

// The proportions (width : height) each image is drawn at, by the kind of
// record that names it.
QHash<QString, QSize> imageAspects(const Catalog& catalog)
{
    // An insert replaces an earlier value, so an image named by several records keeps the
    // proportions of the last one visited. The walk goes story by story through logo, icons and
    // portraits, then through the deck cards.
    QHash<QString, QSize> aspects;
    for (const Story& story : catalog.stories()) {
        if (story.logo)
            aspects.insert(*story.logo, { 673, 318 });
        for (const Achievement& achievement : story.achievements)
            aspects.insert(achievement.icon, { 1, 1 });
        for (const Romance& romance : story.romances)
            for (const QString& portrait : romance.portraits)
                aspects.insert(portrait, { 1, 1 });
    }
    for (const Deck& deck : catalog.decks())
        for (const DeckCard& card : deck.cards)
            if (card.image)
                aspects.insert(*card.image, { 109, 143 });
    return aspects;
}

} // namespace

class TestBuiltinCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parses()
    {
        QString error;
        const auto catalog = builtinCatalog(&error);
        QVERIFY2(catalog, qPrintable(error));
        // Lower than any published catalog, so the first download replaces it.
        QCOMPARE(catalog->version(), QStringLiteral("2024.01"));
        // A lower bound, so adding stories does not break the test.
        QVERIFY(catalog->stories().size() >= 14);
    }

    void imageIsPackedAndDecodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("aspect");
        const auto catalog = builtinCatalog();
        QVERIFY(catalog);
        const QHash<QString, QSize> aspects = imageAspects(*catalog);
        // A name that imageAspects did not collect gets an invalid QSize here, and its row then
        // fails at aspect.isValid().
        for (const QString& name : catalogMedia(*catalog))
            QTest::newRow(qPrintable(name)) << name << aspects.value(name);
    }

    void imageIsPackedAndDecodes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, aspect);
        QVERIFY(isValidMediaName(name));
        QVERIFY(aspect.isValid());
        const QImage image(kMedia + name);
        QVERIFY2(
            !image.isNull(), qPrintable(kMedia + name + QStringLiteral(" is missing or does not decode")));
        // Cross-multiplying compares the proportions exactly, without rounding: a 1346 x 636 logo
        // gives 1346 * 318 = 636 * 673 = 428028.
        QCOMPARE(qint64(image.width()) * aspect.height(), qint64(image.height()) * aspect.width());
        QVERIFY(image.width() >= 100);
    }

    void onlyTheCatalogsImagesArePacked()
    {
        const auto catalog = builtinCatalog();
        QVERIFY(catalog);
        const QStringList named = catalogMedia(*catalog);
        const QStringList packed = QDir(kMedia).entryList(QDir::Files);
        // Compared as sets because the folder listing and catalogMedia use different orders. A
        // packed file that no record names fails just as a missing one does.
        QCOMPARE(QSet<QString>(packed.begin(), packed.end()), QSet<QString>(named.begin(), named.end()));
    }

    void idsFollowOneScheme()
    {
        const auto catalog = builtinCatalog();
        QVERIFY(catalog);
        QSet<QString> storyIds;
        for (const Story& story : catalog->stories()) {
            const QString& id = story.id;
            // The number is padded with zeros to three digits, so story 7 must be s007.
            QCOMPARE(id, QStringLiteral("s%1").arg(story.number, 3, 10, QLatin1Char('0')));
            QVERIFY2(!storyIds.contains(id), qPrintable(id));
            storyIds.insert(id);
            QSet<QString> goalIds;
            for (const QString& goalId : story.allGoalIds()) {
                QVERIFY2(!goalIds.contains(goalId), qPrintable(goalId));
                goalIds.insert(goalId);
            }
            // Two goals of one kind in a story would get the same id, which the uniqueness check
            // above rejects.
            for (const Goal& goal : story.goals)
                QCOMPARE(goal.id, id + QLatin1Char(':') + goal.kind);
            for (const Achievement& achievement : story.achievements)
                QCOMPARE(achievement.id, id + QStringLiteral(":a%1").arg(achievement.index));
            for (const Romance& romance : story.romances)
                QVERIFY2(romance.id.startsWith(id + QStringLiteral(":ll:")), qPrintable(romance.id));
        }
        for (const Deck& deck : catalog->decks()) {
            // Deck numbers are not padded: deck 7 is d7 and its first card d7:c1.
            const QString id = QStringLiteral("d%1").arg(deck.number);
            QCOMPARE(deck.id, id);
            for (const DeckCard& card : deck.cards)
                QCOMPARE(card.id, id + QStringLiteral(":c%1").arg(card.index));
        }
    }

    void changelogIsPacked()
    {
        QFile file(QStringLiteral(":/CHANGELOG.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString changelog = QString::fromUtf8(file.readAll());
        // The line feed ties the match to the start of a line, and the dash after the version
        // keeps 1.2 from matching a heading for 1.20.
        QVERIFY(changelog.contains(QStringLiteral("\n## %1 — ").arg(QLatin1String(kProgramVersion))));
    }
};

QTEST_MAIN(TestBuiltinCatalog)
#include "tst_builtin_catalog.moc"
