#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// The fixed texts of the window's own views: the title bar, the sidebar, the
// update banner and the start-up failure window. A view declares a property
// of this type and reads its texts from it: the values are the members' own.
struct ShellTexts {
    Q_GADGET
    QML_VALUE_TYPE(shellTexts)
    // Beside the product name in the title bar.
    Q_PROPERTY(QString tagline MEMBER tagline CONSTANT)
    Q_PROPERTY(QString minimize MEMBER minimize CONSTANT)
    Q_PROPERTY(QString maximize MEMBER maximize CONSTANT)
    Q_PROPERTY(QString close MEMBER close CONSTANT)
    // The sidebar's search button.
    Q_PROPERTY(QString search MEMBER search CONSTANT)
    // The update banner; %1 is the version waiting to be installed.
    Q_PROPERTY(QString versionReady MEMBER versionReady CONSTANT)
    Q_PROPERTY(QString restartAndUpdate MEMBER restartAndUpdate CONSTANT)
    // The heading of the start-up failure window.
    Q_PROPERTY(QString startFailed MEMBER startFailed CONSTANT)
public:
    QString tagline = QStringLiteral("дневник Клуба Романтики");
    QString minimize = QStringLiteral("Свернуть");
    QString maximize = QStringLiteral("Развернуть");
    QString close = QStringLiteral("Закрыть");
    QString search = QStringLiteral("Поиск");
    QString versionReady = QStringLiteral("Готова новая версия %1");
    QString restartAndUpdate = QStringLiteral("Перезапустить и обновить");
    QString startFailed = QStringLiteral("Kivelle не удалось запустить.");
};

} // namespace kivelle
