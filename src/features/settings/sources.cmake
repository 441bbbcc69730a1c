# The settings page: appearance, progress files and backups, updates, catalog
# and the program's details.
list(APPEND KIVELLE_FEATURE_QML
    settings/SettingsPage.qml
    settings/SettingsContent.qml
    settings/SettingsSection.qml
    settings/UpdatesSection.qml
    settings/BackupRows.qml
    settings/SwitchRow.qml
    settings/ConfirmDialog.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    settings/backup_list.cpp settings/backup_list.h
    settings/settings_controller.cpp settings/settings_controller.h
    settings/update_lines.cpp settings/update_lines.h
)
