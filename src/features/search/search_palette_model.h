#pragma once

#include "catalog/catalog_repository.h"
#include "features/search/search_catalog.h"
#include "ui/keyed_list_model.h"
#include "ui/nav/nav_controller.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace kivelle {

// The search palette's fixed texts.
struct SearchTexts {
    Q_GADGET
    QML_VALUE_TYPE(searchTexts)
    Q_PROPERTY(QString field MEMBER field CONSTANT)
    Q_PROPERTY(QString fieldHint MEMBER fieldHint CONSTANT)
    Q_PROPERTY(QString closeKey MEMBER closeKey CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
    Q_PROPERTY(QString nothingFound MEMBER nothingFound CONSTANT)
public:
    // The field's accessible name.
    QString field = QStringLiteral("Поиск");
    QString fieldHint = QStringLiteral("История, ЛЛ, сценарист, колода…");
    // The key that closes the palette, at the field's right end.
    QString closeKey = QStringLiteral("Esc");
    QString help = QStringLiteral(
        "Enter — открыть, ↑↓ — выбрать. Ищет по названиям, номерам, именам ЛЛ и сценаристам.");
    QString nothingFound = QStringLiteral("Ничего не нашлось");
};

// One hit as the palette lists it.
struct SearchRow {
    Q_GADGET
    // What the hit opens, with the goal it brings into view; the key.
    Q_PROPERTY(QString key MEMBER key)
    // A SearchKind, and its label.
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(QString kindText MEMBER kindText)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    // A catalog media name, or empty.
    Q_PROPERTY(QString image MEMBER image)
    // Smaller first.
    Q_PROPERTY(int rank MEMBER rank)
public:
    static SearchRow of(const SearchHit& hit);

    QString key;
    int kind = 0;
    QString kindText;
    QString title;
    QString subtitle;
    QString image;
    int rank = 0;
};

// The search palette's state: the typed text, its hits (SearchRow records)
// and the selected row. The catalog is read afresh on every edit of the
// text, and the list is made anew. Every row is `rowHeight` high: the
// keyboard's scrolling counts with it, and the palette's rows take it.
class SearchPaletteModel : public kivelle::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY repoChanged)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(kivelle::SearchTexts texts READ texts CONSTANT)

public:
    static constexpr int kRowHeight = 52;

    explicit SearchPaletteModel(QObject* parent = nullptr);

    static SearchTexts texts() { return {}; }

    static int rowHeight() { return kRowHeight; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int selected() const { return m_selected; }
    void setSelected(int row);
    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    const QList<SearchHit>& hits() const { return m_hits; }

    // A new opening of the palette: empty text, no hits, the first row.
    Q_INVOKABLE void start();
    // Moves the selection by delta rows, clamped to the list, and answers the
    // list's new scroll position that keeps the selected row in view.
    Q_INVOKABLE qreal move(int delta, qreal contentY, qreal viewHeight);
    // Opens the hit of the row with the controller.
    Q_INVOKABLE void open(int row, kivelle::NavController* nav) const;

    // The scroll position that keeps the row from rowTop to rowTop + rowHeight
    // in view: it jumps only when the row lies outside the visible part.
    static qreal keepVisible(qreal rowTop, qreal rowHeight, qreal contentY, qreal viewHeight);

    // For tests: where the catalog is read from instead of a repository.
    void setCatalogSource(std::function<std::shared_ptr<const Catalog>()> source);

Q_SIGNALS:
    void queryChanged();
    void selectedChanged();
    void repoChanged();

private:
    std::shared_ptr<const Catalog> currentCatalog() const;
    // Lists the hits in place of the ones shown.
    void showHits(QList<SearchHit> hits);

    QString m_query;
    QList<SearchHit> m_hits;
    int m_selected = 0;
    QPointer<CatalogRepository> m_repo;
    std::function<std::shared_ptr<const Catalog>()> m_source;
    // The prepared texts of the catalog last searched; remade when the
    // repository holds another catalog.
    std::unique_ptr<SearchIndex> m_index;
};

} // namespace kivelle
