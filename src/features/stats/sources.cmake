# The stats page: its model and its views.
list(APPEND KIVELLE_FEATURE_QML
    stats/StatsPage.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    stats/stats_model.cpp stats/stats_model.h
)
