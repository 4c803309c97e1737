/*
 * Keeps the histogram data in a model and paints from it, binning again for the new width whenever
 * the widget is resized.
 */
#include "app/gui/GraphWindow.h"

#include "app/paint/GraphPainting.h"

#include <QPainter>
#include <QResizeEvent>

namespace polyfold::gui {

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Graph"));
    resize(GraphModel::initialWidth, GraphModel::initialHeight);
    hide();
}

void GraphWindow::showHistogram(std::vector<double> values, bool grayScale)
{
    wanted_ = true;
    model_.grayScale = grayScale;
    model_.setData(std::move(values));
    // The callback comes before the repaint because repaint does nothing on a hidden widget.
    if (histogramShown) histogramShown(*this);
    repaint();
}

void GraphWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A collapsed dock can have no width, which leaves nothing to bin for.
    if (width() < 1 || height() < 1) return;
    model_.rebin(width());
    update();
}

void GraphWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGraph(painter, model_, size());
}

} // namespace polyfold::gui
