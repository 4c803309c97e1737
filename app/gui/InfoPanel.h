// The "Info" dock's contents: the current document's counts, pieces,
// bounding box, extent and volume in file units, its display mode and the
// read-out of the last pick.
#pragma once

#include "app/core/MeshSummary.h"

#include <QLabel>

#include <optional>

namespace polyfold::gui {

class InfoPanel : public QLabel {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // `summary` nothing: no document window. `modeName` names the display
    // mode; `pick` is the last pick's read-out line (or empty).
    void showSummary(const std::optional<MeshSummary>& summary, const QString& modeName, const QString& pick);
};

} // namespace polyfold::gui
