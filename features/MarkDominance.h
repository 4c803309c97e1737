// Keeps each mark only where its own curvature dominates in absolute value.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Clears ridgeMark where |minCurvature| > |maxCurvature| and ravineMark where
// |minCurvature| < |maxCurvature|; at equality both stay.
void keepDominantMarks(TriangleMesh& mesh);

} // namespace polyfold
