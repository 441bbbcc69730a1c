# The decks page and the deck detail.
list(APPEND KIVELLE_FEATURE_QML
    decks/DecksPage.qml
    decks/DeckPage.qml
)
