/*
 * Holds the decks page's two independent filters and tests decks against them. The pill lists hand
 * out each enum value as a plain int next to its label. Picking or resetting stores the choice and
 * emits changed(), the one signal both filters share, so a result taken from passes() is out of
 * date after it.
 */
#include "features/decks/decks_state.h"

namespace kivelle {

QVariantList DecksState::kindPills() const
{
    auto pill = [](Kind kind, const QString& text) {
        return QVariant::fromValue(DeckFilterPill { int(kind), text });
    };
    return { pill(Kind::All, QStringLiteral("Все")), pill(Kind::Roulette, QStringLiteral("Рулеточные")),
        pill(Kind::Shop, QStringLiteral("Покупные")) };
}

QVariantList DecksState::ownPills() const
{
    auto pill = [](Own own, const QString& text) {
        return QVariant::fromValue(DeckFilterPill { int(own), text });
    };
    return { pill(Own::Incomplete, QStringLiteral("Не собраны")),
        pill(Own::Complete, QStringLiteral("Собраны")) };
}

void DecksState::pickKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT changed();
}

void DecksState::pickOwn(Own own)
{
    // With Incomplete stored, picking Incomplete gives All and picking Complete gives Complete.
    m_own = own == m_own ? Own::All : own;
    Q_EMIT changed();
}

void DecksState::reset()
{
    if (m_kind == Kind::All && m_own == Own::All)
        return;
    m_kind = Kind::All;
    m_own = Own::All;
    Q_EMIT changed();
}

bool DecksState::passes(const DeckStats& stats) const
{
    // This switch only rejects: a deck that gets through it must still pass the own filter below.
    switch (m_kind) {
    case Kind::All:
        break;
    case Kind::Roulette:
        if (stats.deck->kind != DeckKind::roulette)
            return false;
        break;
    case Kind::Shop:
        if (stats.deck->kind != DeckKind::shop)
            return false;
        break;
    }
    switch (m_own) {
    case Own::All:
        return true;
    case Own::Incomplete:
        return !stats.complete();
    case Own::Complete:
        return stats.complete();
    }
    return true;
}

} // namespace kivelle
