// Directions of ridge and ravine lines through each interior vertex.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Fills ridgeDirection and ravineDirection: unit tangents along which the
// derivative of maxCurvature along maxDirection (respectively of minCurvature
// along minDirection) stays constant. Needs normals, rings, vertex kinds and
// the four curvature arrays (see computeCurvature); computes none of them and
// leaves both outputs zero when they are missing. Only Interior vertices get
// values; the others, and vertices whose sections miss a side of the ring or
// whose direction vanishes, get zero vectors.
void computeRidgeDirections(TriangleMesh& mesh);

} // namespace polyfold
