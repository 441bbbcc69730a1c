#pragma once

#include "ui/nav/nav_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivelle {

// Where every view of the window finds the shell's navigation controller
// (`Nav.controller` in QML): to act on navigation, not to redraw from it.
class Nav : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(kivelle::NavController* controller READ controller NOTIFY controllerChanged)

public:
    static Nav* create(QQmlEngine*, QJSEngine*);
    static Nav* instance();

    NavController* controller() const { return m_controller; }
    // Called by the shell when it makes its controller.
    void setController(NavController* controller);

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<NavController> m_controller;
};

} // namespace kivelle
