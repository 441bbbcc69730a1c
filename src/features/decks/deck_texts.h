#pragma once

#include "catalog/catalog.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// The fixed texts of the decks page and the deck detail.
struct DecksTexts {
    Q_GADGET
    QML_VALUE_TYPE(decksTexts)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString noneFiltered MEMBER noneFiltered CONSTANT)
    Q_PROPERTY(QString resetFilters MEMBER resetFilters CONSTANT)
    Q_PROPERTY(QString missing MEMBER missing CONSTANT)
    Q_PROPERTY(QString allDecks MEMBER allDecks CONSTANT)
public:
    QString caption = QStringLiteral("коллекция карт");
    QString title = QStringLiteral("Колоды");
    QString noneFiltered = QStringLiteral("Под этот фильтр колод нет");
    QString resetFilters = QStringLiteral("Сбросить фильтры");
    QString missing = QStringLiteral("Колода не найдена");
    QString allDecks = QStringLiteral("Все колоды");
};

} // namespace kivelle

// Texts and geometry shared by the decks page and the deck detail. Internal
// to this folder: nothing outside the decks screens uses them.
namespace kivelle::decks {

// Card pictures keep this width : height everywhere on the decks screens.
inline constexpr double kCardAspect = 109.0 / 143.0;

// "Рулеточная", "Покупная", or the catalog's label of an unknown kind (empty
// when it gave none).
QString kindText(const Deck& deck);

// The kind text followed, when the deck has a price, by " · " and the price
// in hearts.
QString kindLine(const Deck& deck);

// What is still to pay: "<tea> ☕" and "<diamonds> 💎", each only when above
// 0, joined with " · "; empty when both are 0.
QString cost(qint64 tea, qint64 diamonds);

// "Колода <number>".
QString deckTitle(const Deck& deck);

// One picture of a deck card's fan: turned about its centre by `angle`
// radians, moved `dx` sideways and `dy` down (negative: up).
struct FanSlot {
    double angle = 0;
    double dx = 0;
    double dy = 0;
    friend bool operator==(const FanSlot&, const FanSlot&) = default;
};

// The fan of n pictures (n of 0 to 3), later ones on top: with b = (n − 1) / 2
// the picture i is turned by (i − b) × 0.16, moved (i − b) × 46 sideways, and
// raised by 6 when it is the middle one, else lowered by 4.
QList<FanSlot> fanLayout(int count);

// The deck grid for an available width: as few columns as keep every tile at
// most 300 wide, 20 between tiles, each tile 0.92 times as wide as it is high.
struct DeckGrid {
    int columns = 1;
    double tileWidth = 0;
    double tileHeight = 0;
};
inline constexpr double kGridGap = 20;
inline constexpr double kMaxTileWidth = 300;
inline constexpr double kTileAspect = 0.92;
DeckGrid deckGrid(double width);

} // namespace kivelle::decks
