// "Graph": the top-level histogram window of the displayed scalar field.
// Hidden until a histogram is first shown; closing it only hides it. It is
// shown and raised without taking the keyboard focus from the mesh window.
#pragma once

#include "app/core/Interfaces.h"
#include "render/GraphModel.h"

#include <QWidget>

namespace polyfold::gui {

class GraphWindow : public QWidget, public HistogramSink {
    Q_OBJECT
public:
    explicit GraphWindow(QWidget* parent = nullptr);

    // Shows the window, takes the values and paints at once.
    void showHistogram(std::vector<double> values, bool grayScale) override;
    const GraphModel& model() const { return model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    GraphModel model_;
};

} // namespace polyfold::gui
