/*
 * Sets up a dock that can be closed, moved and floated, and calls an optional callback once a
 * close event has gone through.
 */
#include "app/gui/PanelDock.h"

#include <QCloseEvent>

namespace polyfold::gui {

PanelDock::PanelDock(const QString& title, const QString& objectName, QWidget* parent) : QDockWidget(title, parent)
{
    setObjectName(objectName);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

void PanelDock::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // The base class handles the event first, so an ignored close is not reported.
    if (event->isAccepted() && closedByUser) closedByUser();
}

} // namespace polyfold::gui
