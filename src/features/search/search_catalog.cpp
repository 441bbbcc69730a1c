#include "features/search/search_catalog.h"

#include "catalog/catalog.h"
#include "ui/nav/nav_controller.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kivelle {

QString normalize(const QString& text)
{
    QString lower = text.toLower();
    lower.replace(QChar(0x0451), QChar(0x0435)); // ё → е
    return lower.trimmed();
}

void SearchHit::open(NavController& nav) const
{
    if (target == Target::Deck)
        nav.openDeck(targetId);
    else
        nav.openStory(targetId, focus);
}

namespace {

// The word list and the whole query, both normalised.
struct Query {
    QString whole;
    QStringList words;

    // The match class of a candidate text, or -1 when it does not match.
    int match(const QString& candidate) const
    {
        const QString h = normalize(candidate);
        for (const QString& word : words) {
            if (!h.contains(word))
                return -1;
        }
        if (h == whole)
            return 0;
        if (h.startsWith(whole))
            return 1;
        return 2;
    }
};

QString deckKindText(const Deck& deck)
{
    switch (deck.kind) {
    case DeckKind::roulette:
        return QStringLiteral("Рулеточная");
    case DeckKind::shop:
        return QStringLiteral("Покупная");
    case DeckKind::unknown:
        break;
    }
    return deck.kindLabel;
}

} // namespace

QList<SearchHit> searchCatalog(const Catalog& catalog, const QString& query)
{
    Query q;
    q.whole = normalize(query);
    if (q.whole.isEmpty())
        return {};
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    q.words = q.whole.split(spaces, Qt::SkipEmptyParts);

    QList<SearchHit> hits;
    QSet<QString> storyTitles; // titles of stories that are hits themselves
    for (const Story& story : catalog.stories()) {
        const QString number = QString::number(story.number);
        const QString storyImage = story.logo.value_or(QString());
        if (int cls = q.match(story.title + QLatin1Char(' ') + number); cls >= 0) {
            QString subtitle = QStringLiteral("№") + number;
            if (!story.writers.isEmpty())
                subtitle += QStringLiteral(" · ") + story.writers.join(QStringLiteral(", "));
            hits.append({ QStringLiteral("История"), story.title, subtitle, storyImage,
                SearchHit::Target::Story, story.id, {}, cls });
            storyTitles.insert(story.title);
        }
        for (const Romance& line : story.romances) {
            const int cls = q.match(line.name + QLatin1Char(' ') + line.variants.join(QLatin1Char(' ')));
            if (cls < 0)
                continue;
            QString subtitle = story.title;
            if (line.group && !line.group->isEmpty())
                subtitle += QStringLiteral(" · ") + *line.group;
            hits.append({ QStringLiteral("ЛЛ"), line.name, subtitle,
                line.portraits.isEmpty() ? QString() : line.portraits.first(), SearchHit::Target::Story,
                story.id, line.id, cls + 1 });
        }
        for (const Achievement& achievement : story.achievements) {
            if (achievement.name.isEmpty())
                continue;
            const int cls = q.match(achievement.name);
            if (cls < 0)
                continue;
            hits.append({ QStringLiteral("Ачивка"), achievement.name, story.title, achievement.icon,
                SearchHit::Target::Story, story.id, achievement.id, cls + 1 });
        }
    }

    // Writers in order of first appearance; each matching one lists its
    // stories, except those already listed as story hits of the same title.
    QStringList writers;
    QSet<QString> seen;
    for (const Story& story : catalog.stories()) {
        for (const QString& writer : story.writers) {
            if (!seen.contains(writer)) {
                seen.insert(writer);
                writers.append(writer);
            }
        }
    }
    for (const QString& writer : writers) {
        const int cls = q.match(writer);
        if (cls < 0)
            continue;
        for (const Story& story : catalog.stories()) {
            if (!story.writers.contains(writer) || storyTitles.contains(story.title))
                continue;
            hits.append({ QStringLiteral("Сценарист"), story.title, writer, story.logo.value_or(QString()),
                SearchHit::Target::Story, story.id, {}, cls + 2 });
        }
    }

    for (const Deck& deck : catalog.decks()) {
        const QString number = QString::number(deck.number);
        const QString kind = deckKindText(deck);
        const int cls = q.match(QStringLiteral("колода ") + number + QLatin1Char(' ') + kind);
        if (cls < 0)
            continue;
        QString image;
        for (const DeckCard& card : deck.cards) {
            if (card.image && !card.image->isEmpty()) {
                image = *card.image;
                break;
            }
        }
        hits.append({ QStringLiteral("Колода"), QStringLiteral("Колода ") + number, kind, image,
            SearchHit::Target::Deck, deck.id, {}, cls + 2 });
    }

    std::stable_sort(
        hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) { return a.rank < b.rank; });
    if (hits.size() > kSearchHitLimit)
        hits.resize(kSearchHitLimit);
    return hits;
}

} // namespace kivelle
