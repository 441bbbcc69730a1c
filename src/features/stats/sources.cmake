# The stats page.
list(APPEND KIVELLE_FEATURE_QML
    stats/StatsPage.qml
)
