#pragma once

#include "features/decks/deck_texts.h"
#include "features/decks/decks_state.h"
#include "ui/keyed_list_model.h"
#include "ui/screen_model.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kivelle {

// A card of a deck tile's fan.
struct FanCard {
    Q_GADGET
    QML_VALUE_TYPE(fanCard)
    Q_PROPERTY(QString image MEMBER image)
    // Degrees.
    Q_PROPERTY(qreal rotation MEMBER rotation)
    Q_PROPERTY(qreal x MEMBER x)
    Q_PROPERTY(qreal y MEMBER y)
public:
    QString image;
    qreal rotation = 0;
    qreal x = 0;
    qreal y = 0;
    bool operator==(const FanCard&) const = default;
};

// A shown deck.
struct DeckRow {
    Q_GADGET
    // The deck's id (what a click opens).
    Q_PROPERTY(QString deckId MEMBER deckId)
    // "Колода <number>".
    Q_PROPERTY(QString title MEMBER title)
    // The kind text, with " · <price> сердец" when priced.
    Q_PROPERTY(QString kindLine MEMBER kindLine)
    // At least one card and every card owned.
    Q_PROPERTY(bool complete MEMBER complete)
    // Owned cards over cards (0 without cards).
    Q_PROPERTY(qreal ratio MEMBER ratio)
    // "<owned>/<cards>".
    Q_PROPERTY(QString countText MEMBER countText)
    // "осталось: <cost>" of the missing tea and diamonds; empty when the deck
    // is complete or nothing priced is missing.
    Q_PROPERTY(QString leftText MEMBER leftText)
    // FanCards: the first three cards with a picture, in deck order.
    Q_PROPERTY(QVariantList fan MEMBER fan)
    // The tile's accessible name.
    Q_PROPERTY(QString label MEMBER label)
public:
    QString deckId;
    QString title;
    QString kindLine;
    bool complete = false;
    qreal ratio = 0;
    QString countText;
    QString leftText;
    QVariantList fan;
    QString label;
};

// The decks page: the decks that pass the remembered filters (`decks`,
// DeckRows in catalog order), the totals over all decks and the grid's
// measures.
class DecksModel : public kivelle::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivelle::DecksState* filters READ filters WRITE setFilters NOTIFY inputsChanged)
    // Width over height of every card picture.
    Q_PROPERTY(qreal cardAspect READ cardAspect CONSTANT)
    Q_PROPERTY(kivelle::DecksTexts texts READ texts CONSTANT)
    Q_PROPERTY(kivelle::KeyedListModel* decks READ decks CONSTANT)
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
    explicit DecksModel(QObject* parent = nullptr);
    ~DecksModel() override;

    KeyedListModel* decks() const { return m_decks; }
    DecksState* filters() const { return m_filters; }
    void setFilters(DecksState* filters);
    static qreal cardAspect();
    static DecksTexts texts() { return {}; }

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

Q_SIGNALS:
    void figuresChanged();
    void gridChanged();

protected:
    void recompute() override;

private:
    QPointer<DecksState> m_filters;
    qreal m_gridWidth = 0;

    std::shared_ptr<const Catalog> m_catalog; // the catalog of the rows
    KeyedListModel* m_decks;
    QString m_cardsText;
    QString m_decksText;
    int m_cardsOwned = 0;
    int m_cardsTotal = 0;
    int m_decksComplete = 0;
};

} // namespace kivelle
