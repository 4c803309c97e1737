// Mean-curvature flow along the umbrella direction ("Curvature along Median"):
// each vertex moves along U_i by an amount set by the mean-curvature vector
// K_i, never farther than |U_i|.
// Method: Desbrun et al. 1999 curvature normal, applied along Taubin's umbrella.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// The displacement M of one vertex from its umbrella vector U and its
// curvature vector K (the direction the mean-curvature flow moves it).
Vec3d modifiedCurvatureDisplacement(Vec3d umbrella, Vec3d curvature, double step);

void modifiedMeanCurvatureFlow(TriangleMesh& mesh, int iterations, float step);

} // namespace polyfold
