# The story page: its view model (texts, marks, menus, grouping, layout rules)
# and its views.
list(APPEND KIVELLE_FEATURE_QML
    story/StoryPage.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    story/keyed_list_model.cpp story/keyed_list_model.h
    story/story_page_model.cpp story/story_page_model.h
)
