// Ridge and ravine line graphs from the marks.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Replaces ridgeLines and ravineLines with one empty list per vertex, then
// for each family grows trees over the marked vertices from the strongest
// ones (ridges by decreasing maxCurvature, ravines by increasing
// minCurvature) and prunes their short side branches. Leaves both graphs
// empty per vertex when the marks or curvatures do not match the mesh.
void buildFeatureLines(TriangleMesh& mesh);

} // namespace polyfold
