#pragma once

#include "progress/stats.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// A filter pill of the decks page: a DecksState::Kind or Own and its text.
struct DeckFilterPill {
    Q_GADGET
    QML_VALUE_TYPE(deckFilterPill)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(QString text MEMBER text)
public:
    int value = 0;
    QString text;
};

// The decks page's two filters, remembered for the whole run (never written
// to disk): leaving the section and coming back keeps them. One per QML
// engine, made on first use; every run starts with both at All.
class DecksState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(Own own READ own NOTIFY changed)
    // The pills, in order: DeckFilterPills.
    Q_PROPERTY(QVariantList kindPills READ kindPills CONSTANT)
    Q_PROPERTY(QVariantList ownPills READ ownPills CONSTANT)

public:
    enum class Kind { All, Roulette, Shop };
    Q_ENUM(Kind)
    // All has no pill of its own: it is what an own pill toggles back to.
    enum class Own { All, Incomplete, Complete };
    Q_ENUM(Own)

    using QObject::QObject;

    Kind kind() const { return m_kind; }
    Own own() const { return m_own; }
    QVariantList kindPills() const;
    QVariantList ownPills() const;

    // A kind pill selects its kind (the selected one stays selected).
    Q_INVOKABLE void pickKind(kivelle::DecksState::Kind kind);
    // An own pill selects its value, or goes back to All when it was selected.
    Q_INVOKABLE void pickOwn(kivelle::DecksState::Own own);
    // Both filters back to All.
    Q_INVOKABLE void reset();

    // Whether a deck passes both filters. Decks of an unknown kind pass only
    // All.
    bool passes(const DeckStats& stats) const;

Q_SIGNALS:
    void changed();

private:
    Kind m_kind = Kind::All;
    Own m_own = Own::All;
};

} // namespace kivelle
