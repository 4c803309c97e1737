/*
 * Passes new values and width changes to the histogram model and paints the window from it.
 */
#include "app/gui/GraphWindow.h"

#include "app/paint/GraphPainting.h"

#include <QPainter>
#include <QResizeEvent>

namespace polyfold::gui {

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Graph"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(GraphModel::initialWidth, GraphModel::initialHeight);
}

void GraphWindow::showHistogram(std::vector<double> values, bool grayScale)
{
    // Showing a hidden window delivers its pending resize first, so the model is binned for the
    // current width before the new values arrive.
    show();
    raise();
    model_.grayScale = grayScale;
    model_.setData(std::move(values));
    repaint();
}

void GraphWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window without area leaves the bins as they were.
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
