# The library page: the remembered view, its rules and models, and its views.
list(APPEND KIVELLE_FEATURE_QML
    library/LibraryPage.qml
    library/StoryCard.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    library/library_rules.cpp library/library_rules.h
    library/library_state.cpp library/library_state.h
    library/library_models.cpp library/library_models.h
)
