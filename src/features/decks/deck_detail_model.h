#pragma once

#include "features/decks/deck_texts.h"
#include "progress/stats.h"
#include "ui/keyed_list_model.h"
#include "ui/notice_queue.h"
#include "ui/screen_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace kivelle {

// A card of the deck.
struct DeckCardRow {
    Q_GADGET
    Q_PROPERTY(QString cardId MEMBER cardId)
    // The card's picture (catalog media name), empty when none.
    Q_PROPERTY(QString image MEMBER image)
    // The card's id is among the owned cards.
    Q_PROPERTY(bool owned MEMBER owned)
    // "Карта собрана" when owned, else "Нажмите, когда карта получена".
    Q_PROPERTY(QString label MEMBER label)
    // "Карта <index>", with " · <cost> ☕" (tea) or " · <cost> 💎" (any other
    // currency) when the card has a cost.
    Q_PROPERTY(QString caption MEMBER caption)
    // The caption and the label.
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)
public:
    QString cardId;
    QString image;
    bool owned = false;
    QString label;
    QString caption;
    QString accessibleName;
};

// One deck's detail page: its facts, its figures and all of its cards
// (`cards`, DeckCardRows in deck order), looked up by id in the current
// catalog. A deck the catalog lacks is `found` false; then nothing is listed
// and nothing can be written.
class DeckDetailModel : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::NoticeQueue* notices READ notices WRITE setNotices NOTIFY inputsChanged)
    Q_PROPERTY(QString deckId READ deckId WRITE setDeckId NOTIFY inputsChanged)
    // Width over height of every card picture.
    Q_PROPERTY(qreal cardAspect READ cardAspect CONSTANT)
    Q_PROPERTY(kivelle::DecksTexts texts READ texts CONSTANT)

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
    Q_PROPERTY(kivelle::KeyedListModel* cards READ cards CONSTANT)

public:
    explicit DeckDetailModel(QObject* parent = nullptr);
    ~DeckDetailModel() override;

    NoticeQueue* notices() const { return m_notices; }
    void setNotices(NoticeQueue* notices);
    QString deckId() const { return m_deckId; }
    void setDeckId(const QString& id);
    static qreal cardAspect();
    static DecksTexts texts() { return {}; }
    KeyedListModel* cards() const { return m_cards; }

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

Q_SIGNALS:
    void figuresChanged();

protected:
    void recompute() override;

private:
    QPointer<NoticeQueue> m_notices;
    QString m_deckId;

    std::shared_ptr<const Catalog> m_catalog; // keeps m_deck alive
    const Deck* m_deck = nullptr;
    KeyedListModel* m_cards;
    std::optional<DeckStats> m_stats;
};

} // namespace kivelle
