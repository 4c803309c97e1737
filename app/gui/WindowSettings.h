// The desktop's remembered habits, in the application's settings: the main
// window's geometry and its docks' layout, and whether the views show the
// colour legend.
#pragma once

#include <QSettings>

class QMainWindow;

namespace polyfold::gui {

class WindowSettings {
public:
    // `settings` must outlive this object.
    explicit WindowSettings(QSettings& settings) : settings_(settings) {}

    bool showsLegend() const;
    void setShowsLegend(bool shown);

    // The window's geometry and the layout of its toolbar and docks.
    void saveLayout(const QMainWindow& window);
    // False when nothing was saved (the window keeps its first placement).
    bool restoreGeometry(QMainWindow& window) const;
    bool restoreState(QMainWindow& window) const;

private:
    QSettings& settings_;
};

} // namespace polyfold::gui
