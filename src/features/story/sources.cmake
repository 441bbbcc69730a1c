# The story page.
list(APPEND KIVELLE_FEATURE_QML
    story/StoryPage.qml
)
