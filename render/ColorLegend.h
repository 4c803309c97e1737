// The colour legend of a colour-map mode: a vertical bar with the ramp from
// the lowest coloured value (score -2.1, black) at the bottom to the highest
// (score 2.1, pale pink) at the top, at the right edge of the view. Values
// beyond either end take the end's colour, so the ends are the clip range.
// The bar is drawn here with GL 1.1; its texts (title, units, the values at
// the ends and the mean) are painted by the front ends beside it.
#pragma once

#include <string>

namespace polyfold {

struct ColorLegend {
    std::string title;   // the field ("mean curvature")
    std::string units;   // the values' units ("1/unit")
    double low = 0.0;    // value at score -2.1: mean - 1.4 deviations
    double mean = 0.0;
    double high = 0.0;   // value at score 2.1: mean + 1.4 deviations
    bool grayScale = false;
};

// The legend's values for a field of the given mean and deviation.
ColorLegend legendForStatistics(std::string title, std::string units, double mean, double deviation,
                                bool grayScale);

// The bar's place in window pixels from the top-left corner.
struct LegendBar {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LegendBar&) const = default;
};

// 16 pixels wide, 24 from the right edge, 48 below the top and 24 above the
// bottom; an empty bar (nothing drawn) when the view is too small for it.
LegendBar legendBarFor(int viewWidth, int viewHeight);

// Draws the ramp and a black frame over the current picture; the view is
// `viewWidth` x `viewHeight` window pixels. Projection, model-view and the
// enabled state are left as they were.
void drawColorLegendBar(const LegendBar& bar, bool grayScale, int viewWidth, int viewHeight);

} // namespace polyfold
