// A dock of the main window that tells when the user closes it (its close
// button or, floating, its window's), as opposed to being hidden.
#pragma once

#include <QDockWidget>

#include <functional>

namespace polyfold::gui {

class PanelDock : public QDockWidget {
    Q_OBJECT
public:
    PanelDock(const QString& title, const QString& objectName, QWidget* parent);

    std::function<void()> closedByUser;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace polyfold::gui
