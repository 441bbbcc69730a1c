#include "ui/nav/nav.h"

#include <QJSEngine>

namespace kivelle {

Nav* Nav::instance()
{
    static Nav* nav = new Nav;
    return nav;
}

Nav* Nav::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void Nav::setController(NavController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

} // namespace kivelle
