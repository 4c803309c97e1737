// What each display mode needs rebuilt when the mesh changed, and which
// scalar field it hands to the histogram window.
#pragma once

#include "app/core/ScalarFields.h"

#include <optional>

namespace polyfold {

enum RecomputeStep : unsigned {
    VertexNormalsStep = 1u << 0,
    FaceNormalsStep = 1u << 1,
    CurvatureStep = 1u << 2,
    EdgeCurvatureStep = 1u << 3,
};

struct SceneRecompute {
    unsigned steps = 0;  // RecomputeStep bits, run in the order declared
    std::optional<CurvatureField> histogram;
    bool edgeHistogram = false;
};

// The recompute row of a display mode; nothing for a mode outside the table.
std::optional<SceneRecompute> sceneRecompute(int mode);

} // namespace polyfold
