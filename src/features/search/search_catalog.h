#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace kivelle {

class Catalog;
class NavController;

// Lower case, then "ё" as "е", then surrounding white space removed. Shared by
// the search palette and the library filter.
QString normalize(const QString& text);

// What a search hit is. The row shows the kind's label (searchKindText) and
// shapes its picture by it.
namespace SearchKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Story, Romance, Achievement, Writer, Deck };
Q_ENUM_NS(Kind)
} // namespace SearchKind

// "История", "ЛЛ", "Ачивка", "Сценарист" or "Колода".
QString searchKindText(SearchKind::Kind kind);

// One hit of the search palette.
struct SearchHit {
    enum class Target { Story, Deck };

    SearchKind::Kind kind = SearchKind::Story;
    QString title;
    QString subtitle;
    QString image; // a catalog media name; empty when there is none
    Target target = Target::Story;
    QString targetId;
    QString focus; // the goal the story page brings into view; may be empty
    int rank = 0; // smaller first

    void open(NavController& nav) const;
};

constexpr int kSearchHitLimit = 40;

// The normalised texts of one catalog that a query is matched against,
// prepared once per catalog (the catalog never changes; a new one gets a new
// index). Every search still goes over all of them.
class SearchIndex {
public:
    // Keeps the catalog alive as long as the index.
    explicit SearchIndex(std::shared_ptr<const Catalog> catalog);
    // The caller keeps the catalog alive.
    explicit SearchIndex(const Catalog& catalog);

    const Catalog& catalog() const { return *m_catalog; }
    const std::shared_ptr<const Catalog>& keeper() const { return m_keeper; }

    // Every story, love-interest line, achievement, writer and deck whose text
    // holds all words of the query, best first, at most 40.
    QList<SearchHit> search(const QString& query) const;

private:
    struct StoryTexts {
        QString story;
        QStringList romances;
        QStringList achievements; // null for an achievement without a name
    };
    struct Writer {
        QString name;
        QString text;
        QList<qsizetype> stories;
    };

    void build();

    std::shared_ptr<const Catalog> m_keeper;
    const Catalog* m_catalog;
    std::vector<StoryTexts> m_stories;
    std::vector<Writer> m_writers;
    QStringList m_deckTexts;
    QStringList m_deckKinds;
};

// searchCatalog over a catalog without a prepared index.
QList<SearchHit> searchCatalog(const Catalog& catalog, const QString& query);

} // namespace kivelle
