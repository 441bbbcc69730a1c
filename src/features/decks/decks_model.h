#pragma once

#include "catalog/catalog_repository.h"
#include "features/decks/decks_state.h"
#include "progress/progress_store.h"
#include "ui/shown_refresh.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kivelle {

// The decks page: the decks that pass the remembered filters, in catalog
// order, the totals over all decks and the grid's measures. Recomputed from
// the current catalog and progress whenever `revision` or the filters change.
//
// Roles, one row per shown deck:
//   deckId      text, the deck's id (what a click opens)
//   title       "Колода <number>"
//   kindLine    the kind text, with " · <price> сердец" when priced
//   complete    bool: at least one card and every card owned
//   ratio       real 0..1: owned cards over cards (0 without cards)
//   countText   "<owned>/<cards>"
//   leftText    "осталось: <cost>" of the missing tea and diamonds; empty when
//               the deck is complete or nothing priced is missing
//   fan         list of { image, rotation (degrees), x, y }: the first three
//               cards with a picture, in deck order, as the card's fan
//   label       the card's accessible name
class DecksModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::DecksState* filters READ filters WRITE setFilters NOTIFY inputsChanged)
    // Bound to the application's revision: any change recomputes.
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY inputsChanged)
    // False while the page is out of sight: changes are then recomputed
    // once, when it comes back.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputsChanged)
    // Width over height of every card picture.
    Q_PROPERTY(qreal cardAspect READ cardAspect CONSTANT)
    Q_PROPERTY(int count READ rowCount NOTIFY figuresChanged)
    // "<owned> из <cards> карт" over all decks.
    Q_PROPERTY(QString cardsText READ cardsText NOTIFY figuresChanged)
    // "колод собрано: <complete> из <decks>" over all decks.
    Q_PROPERTY(QString decksText READ decksText NOTIFY figuresChanged)
    // The grid: the available width in, columns and tile size out.
    Q_PROPERTY(qreal gridWidth READ gridWidth WRITE setGridWidth NOTIFY gridChanged)
    Q_PROPERTY(int columns READ columns NOTIFY gridChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY gridChanged)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY gridChanged)
    Q_PROPERTY(qreal gap READ gap CONSTANT)

public:
    enum Role {
        DeckIdRole = Qt::UserRole + 1,
        TitleRole,
        KindLineRole,
        CompleteRole,
        RatioRole,
        CountTextRole,
        LeftTextRole,
        FanRole,
        LabelRole,
    };

    explicit DecksModel(QObject* parent = nullptr);
    ~DecksModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    DecksState* filters() const { return m_filters; }
    void setFilters(DecksState* filters);
    int revision() const { return m_revision; }
    static qreal cardAspect();
    void setRevision(int revision);
    bool active() const { return m_shown.active(); }
    void setActive(bool active);

    QString cardsText() const { return m_cardsText; }
    QString decksText() const { return m_decksText; }
    int cardsOwned() const { return m_cardsOwned; }
    int cardsTotal() const { return m_cardsTotal; }
    int decksComplete() const { return m_decksComplete; }

    qreal gridWidth() const { return m_gridWidth; }
    void setGridWidth(qreal width);
    int columns() const;
    qreal tileWidth() const;
    qreal tileHeight() const;
    qreal gap() const;

    // Recomputes everything from the current catalog and progress.
    void refresh();

private:
    // Recomputes now when active, else when next made active.
    void inputChanged();

public:

Q_SIGNALS:
    void inputsChanged();
    void figuresChanged();
    void gridChanged();

private:
    QVariant value(const DeckStats& row, int role) const;

    QPointer<CatalogRepository> m_repo;
    QPointer<ProgressStore> m_progress;
    QPointer<DecksState> m_filters;
    int m_revision = 0;
    ShownRefresh m_shown;
    qreal m_gridWidth = 0;

    std::shared_ptr<const Catalog> m_catalog; // keeps the rows' decks alive
    QList<DeckStats> m_rows; // the shown decks
    QString m_cardsText;
    QString m_decksText;
    int m_cardsOwned = 0;
    int m_cardsTotal = 0;
    int m_decksComplete = 0;
};

} // namespace kivelle
