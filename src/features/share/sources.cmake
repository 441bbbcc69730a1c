# Cards to share: the frame, the button with its menu, and their controller.
list(APPEND KIVELLE_FEATURE_QML
    share/ShareButton.qml
    share/ShareCardFrame.qml
)
list(APPEND KIVELLE_FEATURE_SOURCES
    share/share_controller.cpp share/share_controller.h
)
