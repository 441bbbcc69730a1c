/*
 * Holds the controller in a QPointer, which turns null without controllerChanged() if the
 * controller is destroyed.
 */
#include "ui/nav/nav.h"

namespace kivelle {

Nav::Nav(QObject* parent)
    : QObject(parent)
{ }

void Nav::setController(NavController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

} // namespace kivelle
