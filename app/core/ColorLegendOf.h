// The colour legend of the document's display mode: the row's colour-scale
// field with its statistics, the values in file units. Nothing for a mode
// without a colour scale, without a mesh, or while the mode's data are
// absent (the scene then draws flat shading).
#pragma once

#include "render/ColorLegend.h"

#include <optional>

namespace polyfold {

class CPolyfoldDoc;

std::optional<ColorLegend> colorLegendOf(const CPolyfoldDoc& doc);

} // namespace polyfold
