// The texts beside the colour legend's bar (render/ColorLegend.h), the same
// for the desktop view and headless images: the title and units above the
// bar, right-aligned to its right edge, and the values at the top, the mean
// and the bottom of the bar to its left, black on white cells.
#pragma once

#include "render/ColorLegend.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace polyfold {

// A value as the legend prints it: four significant digits ("0.1235", "-12.5", "1.235e+05").
QString legendNumber(double value);

void paintColorLegendText(QPainter& painter, const ColorLegend& legend, const LegendBar& bar);

// The window area the texts cover (empty for an empty bar).
QRect colorLegendTextArea(const ColorLegend& legend, const LegendBar& bar);

// The bar's texts painted over a read-back picture; needs a QGuiApplication.
void drawColorLegendText(QImage& image, const ColorLegend& legend, const LegendBar& bar);

} // namespace polyfold
