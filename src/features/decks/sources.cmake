# The decks page and the deck detail: their remembered filters, models, texts
# and views.
list(APPEND KIVELLE_FEATURE_QML
    decks/DecksPage.qml
    decks/DeckPage.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    decks/deck_texts.cpp decks/deck_texts.h
    decks/decks_state.cpp decks/decks_state.h
    decks/decks_model.cpp decks/decks_model.h
    decks/deck_detail_model.cpp decks/deck_detail_model.h
)
