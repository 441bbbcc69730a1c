/*
 * Collects the image names a catalog refers to and checks that each is a plain file name.
 * catalogMedia() walks the stories, then the decks, passing names through OrderedNames to drop
 * repeats; checkedMedia() runs the result through isValidMediaName() and throws at the first
 * mismatch, so a caller gets the full list or an exception.
 */
#include "catalog/catalog_media.h"

#include "app/errors.h"
#include "catalog/catalog.h"

#include <QRegularExpression>
#include <QSet>

namespace kivelle {

namespace {

class OrderedNames {
public:
    void add(const QString& name)
    {
        // The set answers whether a name was seen, the list keeps the order: a, b, a gives a, b.
        if (!m_seen.contains(name)) {
            m_seen.insert(name);
            m_names.append(name);
        }
    }
    // Moves the list out while m_seen stays filled, so this has to be the last call on the object.
    QStringList take() { return std::move(m_names); }

private:
    QSet<QString> m_seen;
    QStringList m_names;
};

} // namespace

QStringList catalogMedia(const Catalog& catalog)
{
    OrderedNames names;
    for (const Story& story : catalog.stories()) {
        if (story.logo)
            names.add(*story.logo);
        for (const Achievement& achievement : story.achievements)
            names.add(achievement.icon);
        for (const Romance& romance : story.romances) {
            for (const QString& portrait : romance.portraits)
                names.add(portrait);
        }
    }
    for (const Deck& deck : catalog.decks()) {
        for (const DeckCard& card : deck.cards) {
            if (card.image)
                names.add(*card.image);
        }
    }
    return names.take();
}

QStringList checkedMedia(const Catalog& catalog)
{
    QStringList names = catalogMedia(catalog);
    for (const QString& name : std::as_const(names)) {
        if (!isValidMediaName(name))
            throw FormatError(QStringLiteral("недопустимое имя картинки в каталоге: ") + name);
    }
    return names;
}

bool isValidMediaName(const QString& name)
{
    // Anchored to the whole text: a trailing line feed does not slip through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([A-Za-z0-9_\-]{1,64}\.webp)")));
    return pattern.match(name).hasMatch();
}

} // namespace kivelle
