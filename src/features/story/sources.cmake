# The story page: its view model (texts, marks, menus, grouping, layout rules)
# and its views.
set(kivelle_story_internal_qml
    story/Chip.qml
    story/EpisodeStepper.qml
    story/FavButton.qml
    story/Flash.qml
    story/GoalsPanel.qml
    story/Hero.qml
    story/IconButton.qml
    story/MiniPill.qml
    story/RomancePanel.qml
    story/RomanceTile.qml
    story/SlotMenu.qml
    story/SlotsPanel.qml
    story/StoryCover.qml
    story/StoryMenu.qml
)
set_source_files_properties(${kivelle_story_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)
list(APPEND KIVELLE_FEATURE_QML
    story/StoryPage.qml
    story/StoryShareCard.qml
    story/SlotCard.qml
    ${kivelle_story_internal_qml}
)
list(APPEND KIVELLE_FEATURE_SOURCES
    story/story_page_model.cpp story/story_page_model.h
)
