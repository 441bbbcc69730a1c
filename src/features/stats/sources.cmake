# The stats page: its model and its views.
list(APPEND KIVELLE_FEATURE_QML
    stats/ProgressChart.qml
    stats/StatsPage.qml
    stats/StatsShareCard.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    stats/progress_chart_model.cpp stats/progress_chart_model.h
    stats/stats_model.cpp stats/stats_model.h
)
