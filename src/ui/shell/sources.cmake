# The window's own files: start-up, shell, navigation and the search palette.
# Paths are relative to src/ui.
set(KIVELLE_UI_SHELL_QML
    shell/MainWindow.qml
    shell/Shell.qml
    shell/ShellBackground.qml
    shell/TitleBar.qml
    shell/WinButton.qml
    shell/Sidebar.qml
    shell/NavButton.qml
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
    nav/nav_controller.cpp nav/nav_controller.h
    shell/app_scope.cpp shell/app_scope.h
    shell/changelog_model.cpp shell/changelog_model.h
    shell/frame_log.cpp shell/frame_log.h
    shell/kivelle_app.cpp shell/kivelle_app.h
    shell/notice_queue.cpp shell/notice_queue.h
    shell/shell_controller.cpp shell/shell_controller.h
    shell/startup_failure.cpp shell/startup_failure.h
    ../features/search/search_catalog.cpp ../features/search/search_catalog.h
    ../features/search/search_palette_model.cpp ../features/search/search_palette_model.h
)
