// Mean-curvature flow with cotangent weights: x_i -= step * meanCurvatureVector(i).
// Method: Desbrun, Meyer, Schroeder and Barr 1999.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Only Interior vertices with a nonzero ring area move.
void meanCurvatureFlow(TriangleMesh& mesh, int iterations, float step);

} // namespace polyfold
