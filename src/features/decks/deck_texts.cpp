/*
 * Turns deck facts into display texts and works out fan and grid measures from its arguments and
 * fixed constants alone, keeping no state, so the functions can be called in any order.
 */
#include "features/decks/deck_texts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kivelle::decks {

QString kindText(const Deck& deck)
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

QString kindLine(const Deck& deck)
{
    QString line = kindText(deck);
    if (deck.price)
        line += QStringLiteral(" · ") + QString::number(*deck.price) + QStringLiteral(" сердец");
    return line;
}

QString cost(qint64 tea, qint64 diamonds)
{
    QStringList parts;
    if (tea > 0)
        parts << QString::number(tea) + QStringLiteral(" ☕");
    if (diamonds > 0)
        parts << QString::number(diamonds) + QStringLiteral(" 💎");
    return parts.join(QStringLiteral(" · "));
}

QString deckTitle(const Deck& deck)
{
    return QStringLiteral("Колода ") + QString::number(deck.number);
}

QList<FanSlot> fanLayout(int count)
{
    QList<FanSlot> slots;
    count = std::clamp(count, 0, 3);
    // Offsets are centred on 0: 3 pictures give −1, 0 and 1, while 2 give −0.5 and 0.5, so a pair
    // has no middle picture and both are lowered.
    const double middle = (count - 1) / 2.0;
    for (int i = 0; i < count; ++i) {
        const double offset = i - middle;
        slots.append({ offset * 0.16, offset * 46, offset == 0 ? -6.0 : 4.0 });
    }
    return slots;
}

// A width of 620 gives 640 / 320 = 2 columns of 300; 621 gives 3 of about 193.7. Subtracting 1e-9
// keeps a rounding error just above a whole number from adding a column.
DeckGrid deckGrid(double width)
{
    DeckGrid grid;
    width = std::max(0.0, width);
    // n columns give tiles of (width − gap × (n − 1)) / n; the fewest n that
    // keep them within the maximum.
    grid.columns = std::max(1, int(std::ceil((width + kGridGap) / (kMaxTileWidth + kGridGap) - 1e-9)));
    grid.tileWidth = std::max(0.0, (width - kGridGap * (grid.columns - 1)) / grid.columns);
    grid.tileHeight = grid.tileWidth / kTileAspect;
    return grid;
}

} // namespace kivelle::decks
