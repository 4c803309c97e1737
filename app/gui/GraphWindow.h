// "Graph": the histogram of a document's displayed scalar field. The main
// window shows the current document's graph in its "Graph" dock beside the
// view (which may float as a window of its own); the graph asks for the dock
// when a histogram is shown and is wanted there until the user closes it.
#pragma once

#include "app/core/Interfaces.h"
#include "render/GraphModel.h"

#include <QWidget>

#include <functional>

namespace polyfold::gui {

class GraphWindow : public QWidget, public HistogramSink {
    Q_OBJECT
public:
    explicit GraphWindow(QWidget* parent = nullptr);

    // Takes the values, asks for the dock and paints at once.
    void showHistogram(std::vector<double> values, bool grayScale) override;
    const GraphModel& model() const { return model_; }

    // True from a shown histogram until the user closes the dock on it.
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted) { wanted_ = wanted; }
    // Called when a histogram is shown (the main window shows its dock).
    std::function<void(GraphWindow&)> histogramShown;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    GraphModel model_;
    bool wanted_ = false;
};

} // namespace polyfold::gui
