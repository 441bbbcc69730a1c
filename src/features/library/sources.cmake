# The library page.
list(APPEND KIVELLE_FEATURE_QML
    library/LibraryPage.qml
)
