#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// The fixed texts of the shared views. A view declares a property of this
// type and reads its texts from it: the values are the members' own.
struct UiTexts {
    Q_GADGET
    QML_VALUE_TYPE(uiTexts)
    // The close button of a notice.
    Q_PROPERTY(QString closeNotice MEMBER closeNotice CONSTANT)
    // The button that closes the what's-new dialog.
    Q_PROPERTY(QString understood MEMBER understood CONSTANT)
public:
    QString closeNotice = QStringLiteral("Закрыть уведомление");
    QString understood = QStringLiteral("Понятно");
};

} // namespace kivelle
