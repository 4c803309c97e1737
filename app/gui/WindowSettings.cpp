/*
 * Keeps the main window's placement and the legend switch in the application's QSettings.
 * saveLayout stores the two byte arrays Qt makes of the window, and the two restore methods hand
 * them back under the same keys.
 */
#include "app/gui/WindowSettings.h"

#include <QMainWindow>

namespace polyfold::gui {

namespace {

const QString legendKey = QStringLiteral("Window/Colour Legend");
const QString geometryKey = QStringLiteral("Window/Geometry");
const QString stateKey = QStringLiteral("Window/Layout");

} // namespace

bool WindowSettings::showsLegend() const { return settings_.value(legendKey, false).toBool(); }

void WindowSettings::setShowsLegend(bool shown)
{
    settings_.setValue(legendKey, shown);
    settings_.sync();
}

void WindowSettings::saveLayout(const QMainWindow& window)
{
    settings_.setValue(geometryKey, window.saveGeometry());
    settings_.setValue(stateKey, window.saveState());
    // Written out at once, so the layout survives if the process later ends abruptly.
    settings_.sync();
}

bool WindowSettings::restoreGeometry(QMainWindow& window) const
{
    const QByteArray saved = settings_.value(geometryKey).toByteArray();
    // A missing key gives an empty array; false can also mean that Qt refused the saved bytes.
    return !saved.isEmpty() && window.restoreGeometry(saved);
}

bool WindowSettings::restoreState(QMainWindow& window) const
{
    const QByteArray saved = settings_.value(stateKey).toByteArray();
    return !saved.isEmpty() && window.restoreState(saved);
}

} // namespace polyfold::gui
