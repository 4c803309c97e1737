/*
 * Paints the legend's texts in a child widget just large enough to hold them. The view passes in
 * its legend during each paint, so the stored copy is compared first and an unchanged legend costs
 * no further update.
 */
#include "app/gui/LegendOverlay.h"

#include "app/paint/ColorLegendText.h"

#include <QPainter>

namespace polyfold::gui {

namespace {

bool sameLegend(const std::optional<ColorLegend>& a, const std::optional<ColorLegend>& b)
{
    // If either is missing, they are the same only when both are; past this point both can be
    // dereferenced.
    if (!a || !b) return a.has_value() == b.has_value();
    return a->title == b->title && a->units == b->units && a->low == b->low && a->mean == b->mean &&
           a->high == b->high && a->grayScale == b->grayScale;
}

} // namespace

LegendOverlay::LegendOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden to match the empty legend it starts with.
    hide();
}

// The widget covers only the texts, in the view's coordinates.
void LegendOverlay::setLegend(const std::optional<ColorLegend>& legend, const LegendBar& bar)
{
    if (sameLegend(legend, legend_) && bar == bar_) return;
    legend_ = legend;
    bar_ = bar;
    const QRect area = legend_ ? colorLegendTextArea(*legend_, bar_) : QRect();
    setVisible(!area.isEmpty());
    if (area.isEmpty()) return;
    setGeometry(area);
    update();
}

void LegendOverlay::paintEvent(QPaintEvent*)
{
    if (!legend_) return;
    QPainter painter(this);
    // Text positions are in view coordinates: with the widget at (500, 40), a text at (510, 60) is
    // painted at (10, 20).
    painter.translate(-pos());
    paintColorLegendText(painter, *legend_, bar_);
}

} // namespace polyfold::gui
