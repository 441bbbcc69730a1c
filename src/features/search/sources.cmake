# The search palette (Ctrl+K): its ranking, its model and its views.
list(APPEND KIVELLE_FEATURE_QML
    search/SearchPalette.qml
    search/SearchRow.qml
    search/HitPicture.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    search/search_catalog.cpp search/search_catalog.h
    search/search_palette_model.cpp search/search_palette_model.h
)
