/*
 * Turns the current display mode's field into a legend: it takes the mode's row, evaluates its
 * values, and scales their mean and deviation to file units.
 */
#include "app/core/ColorLegendOf.h"

#include "app/core/CPolyfoldDoc.h"
#include "app/core/DisplayModeTable.h"
#include "render/ColorRamp.h"

#include <cmath>

namespace polyfold {

std::optional<ColorLegend> colorLegendOf(const CPolyfoldDoc& doc)
{
    const DisplayModeRow* row = displayModeRow(doc.displayMode());
    if (!doc.currentMesh() || !row || !row->colorScale.title) return std::nullopt;
    const ColorScaleField& scale = row->colorScale;
    const std::vector<double> values = scale.values(doc);
    if (values.empty()) return std::nullopt;
    const FieldStatistics stats = fieldStatistics(values);
    // With fileScale 2 and lengthPower -1 the factor is 0.5, so a mean of 4 becomes 2.
    const double toFile = std::pow(doc.currentMesh()->fileScale, scale.lengthPower);
    const bool gray = row->histogramFollowsGrayScale && doc.parameters<VisualizationDialog>().grayScale != 0;
    return legendForStatistics(scale.title, scale.units, stats.mean * toFile, stats.deviation * toFile, gray);
}

} // namespace polyfold
