# The window's own files: start-up, shell, navigation and the search palette.
# Paths are relative to src/ui.
set(KIVELLE_UI_SHELL_QML
    shell/MainWindow.qml
    shell/Shell.qml
    shell/TitleBar.qml
    shell/WinButton.qml
    shell/Sidebar.qml
    shell/NavButton.qml
    shell/Hint.qml
    shell/HintTip.qml
    shell/Pages.qml
    shell/SectionLayer.qml
    shell/PlainPage.qml
    shell/DetailSwitcher.qml
    shell/NoticeBar.qml
    shell/SearchPalette.qml
    shell/SearchRow.qml
    shell/HitPicture.qml
    shell/UpdateBanner.qml
    shell/ChangelogView.qml
    shell/WhatsNewDialog.qml
    shell/StartupFailure.qml
)
set(KIVELLE_UI_SHELL_SOURCES
    nav/nav.cpp nav/nav.h
    nav/nav_controller.cpp nav/nav_controller.h
    shell/frame_log.cpp shell/frame_log.h
    shell/notice_queue.cpp shell/notice_queue.h
    shell/shell_paint.cpp shell/shell_paint.h
    shell/startup_failure.cpp shell/startup_failure.h
    ../features/search/search_catalog.cpp ../features/search/search_catalog.h
    ../features/search/search_palette_model.cpp ../features/search/search_palette_model.h
    shell/app_scope.cpp shell/app_scope.h
    shell/kivelle_app.cpp shell/kivelle_app.h
    shell/shell_controller.cpp shell/shell_controller.h
)

# The update service and the changelog, when they are part of the build.
if(EXISTS "${PROJECT_SOURCE_DIR}/src/updates/update_service.h" AND EXISTS "${PROJECT_SOURCE_DIR}/src/updates/changelog.h")
    list(APPEND KIVELLE_UI_SHELL_SOURCES shell/changelog_model.cpp shell/changelog_model.h)
    add_compile_definitions(KIVELLE_WITH_UPDATES=1)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/src/main.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src
        PROPERTIES COMPILE_DEFINITIONS KIVELLE_WITH_UPDATES=1)
endif()

# The generated type registrations include the headers by their bare names.
include_directories(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../nav
    ${CMAKE_CURRENT_LIST_DIR}/../../features/search)
