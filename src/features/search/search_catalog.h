#pragma once

#include <QList>
#include <QString>

namespace kivelle {

class Catalog;
class NavController;

// Lower case, then "ё" as "е", then surrounding white space removed. Shared by
// the search palette and the library filter.
QString normalize(const QString& text);

// One hit of the search palette.
struct SearchHit {
    enum class Target { Story, Deck };

    QString kind; // "История", "ЛЛ", "Ачивка", "Сценарист" or "Колода"
    QString title;
    QString subtitle;
    QString image; // a catalog media name; empty when there is none
    Target target = Target::Story;
    QString targetId;
    QString focus; // the goal the story page brings into view; may be empty
    int rank = 0; // smaller first

    void open(NavController& nav) const;
};

// Every story, love-interest line, achievement, writer and deck whose text
// holds all words of the query, best first, at most 40.
QList<SearchHit> searchCatalog(const Catalog& catalog, const QString& query);

constexpr int kSearchHitLimit = 40;

} // namespace kivelle
