#pragma once

#include "ui/nav/nav_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// Where every view of the window finds the shell's navigation controller
// (`Nav.controller` in QML): to act on navigation, not to redraw from it.
// Each QML engine makes its own and owns it; the shell view of that engine
// sets the controller it holds.
class Nav : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(kivelle::NavController* controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    explicit Nav(QObject* parent = nullptr);

    NavController* controller() const { return m_controller; }
    void setController(NavController* controller);

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<NavController> m_controller;
};

} // namespace kivelle
