# The settings page.
list(APPEND KIVELLE_FEATURE_QML
    settings/SettingsPage.qml
)
