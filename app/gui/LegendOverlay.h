// The texts of the colour legend over the view's picture (the bar itself is
// drawn in the view's OpenGL frame), as a transparent child widget like the
// counts: the drawing context is never touched by text painting.
#pragma once

#include "render/ColorLegend.h"

#include <QWidget>

#include <optional>

namespace polyfold::gui {

class LegendOverlay : public QWidget {
    Q_OBJECT
public:
    explicit LegendOverlay(QWidget* parent);

    // Shows the texts of `legend` beside `bar`, or nothing.
    void setLegend(const std::optional<ColorLegend>& legend, const LegendBar& bar);
    const std::optional<ColorLegend>& legend() const { return legend_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ColorLegend> legend_;
    LegendBar bar_;
};

} // namespace polyfold::gui
