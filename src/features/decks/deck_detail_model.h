#pragma once

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "progress/stats.h"
#include "ui/notice_queue.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace kivelle {

// One deck's detail page: its facts, its figures and all of its cards, looked
// up by id in the current catalog and recomputed whenever `revision` or the
// id changes. A deck the catalog lacks is `found` false; then nothing is
// listed and nothing can be written.
//
// Roles, one row per card in deck order:
//   cardId      text
//   image       the card's picture (catalog media name), empty when none
//   owned       bool: the card's id is among the owned cards
//   label       "Карта собрана" when owned, else "Нажмите, когда карта получена"
//   caption     "Карта <index>", with " · <cost> ☕" (tea) or " · <cost> 💎"
//               (any other currency) when the card has a cost
//   accessibleName   the caption and the label
class DeckDetailModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo WRITE setRepo NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(kivelle::NoticeQueue* notices READ notices WRITE setNotices NOTIFY inputsChanged)
    Q_PROPERTY(QString deckId READ deckId WRITE setDeckId NOTIFY inputsChanged)
    // Bound to the application's revision: any change recomputes.
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY inputsChanged)
    // Width over height of every card picture.
    Q_PROPERTY(qreal cardAspect READ cardAspect CONSTANT)

    Q_PROPERTY(bool found READ found NOTIFY figuresChanged)
    // The kind text in lower case.
    Q_PROPERTY(QString kindText READ kindText NOTIFY figuresChanged)
    // "Колода <number>".
    Q_PROPERTY(QString title READ title NOTIFY figuresChanged)
    // "Цена: <price> сердец", empty without a price.
    Q_PROPERTY(QString priceText READ priceText NOTIFY figuresChanged)
    // "Неделя Фортуны: <week>", empty without one.
    Q_PROPERTY(QString fortuneText READ fortuneText NOTIFY figuresChanged)
    // "Распродажа: <note>" on one line, empty without a note.
    Q_PROPERTY(QString saleText READ saleText NOTIFY figuresChanged)
    Q_PROPERTY(qreal ratio READ ratio NOTIFY figuresChanged)
    // "<owned>/<cards>".
    Q_PROPERTY(QString countText READ countText NOTIFY figuresChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY figuresChanged)
    // "Осталось собрать: <cost>"; empty when the deck is complete.
    Q_PROPERTY(QString leftText READ leftText NOTIFY figuresChanged)
    // The whole-deck button: its text and icon.
    Q_PROPERTY(QString wholeDeckText READ wholeDeckText NOTIFY figuresChanged)
    Q_PROPERTY(QString wholeDeckIcon READ wholeDeckIcon NOTIFY figuresChanged)

public:
    enum Role {
        CardIdRole = Qt::UserRole + 1,
        ImageRole,
        OwnedRole,
        LabelRole,
        CaptionRole,
        AccessibleNameRole,
    };

    explicit DeckDetailModel(QObject* parent = nullptr);
    ~DeckDetailModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    CatalogRepository* repo() const { return m_repo; }
    void setRepo(CatalogRepository* repo);
    ProgressStore* progress() const { return m_progress; }
    void setProgress(ProgressStore* progress);
    NoticeQueue* notices() const { return m_notices; }
    void setNotices(NoticeQueue* notices);
    QString deckId() const { return m_deckId; }
    void setDeckId(const QString& id);
    int revision() const { return m_revision; }
    static qreal cardAspect();
    void setRevision(int revision);

    bool found() const { return m_deck != nullptr; }
    QString kindText() const;
    QString title() const;
    QString priceText() const;
    QString fortuneText() const;
    QString saleText() const;
    qreal ratio() const;
    QString countText() const;
    bool complete() const;
    QString leftText() const;
    QString wholeDeckText() const;
    QString wholeDeckIcon() const;

    // Ticks the card of the row, or takes its tick off.
    Q_INVOKABLE void toggle(int row);
    // Marks every card of the deck when it is not complete, else takes every
    // tick off, and offers to undo exactly this edit in a notice that
    // replaces the one on screen and stays until dismissed.
    Q_INVOKABLE void markWholeDeck();

    // Recomputes everything from the current catalog and progress.
    void refresh();

Q_SIGNALS:
    void inputsChanged();
    void figuresChanged();

private:
    bool owned(const DeckCard& card) const;

    QPointer<CatalogRepository> m_repo;
    QPointer<ProgressStore> m_progress;
    QPointer<NoticeQueue> m_notices;
    QString m_deckId;
    int m_revision = 0;

    std::shared_ptr<const Catalog> m_catalog; // keeps m_deck alive
    const Deck* m_deck = nullptr;
    QList<bool> m_owned; // per card, deck order
    std::optional<DeckStats> m_stats;
};

} // namespace kivelle
