// Vertices where a principal curvature is extremal along its own direction.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Replaces ridgeMark and ravineMark with arrays for the current vertex count.
// A ridge vertex is an Interior vertex whose maxCurvature exceeds the values
// interpolated where its normal section along maxDirection crosses the ring,
// each raised by 0.5 g^2 h^2 / (maxCurvature - minCurvature), with g the
// derivative of maxCurvature along minDirection and h the crossing's distance;
// a ravine vertex the same for minCurvature with the signs turned. Vertices
// with equal curvatures, or with a section that misses one side of the ring,
// get no mark. Computes the vertex normals and the curvature first when they
// are absent or sized for another vertex count.
void detectCurvatureExtrema(TriangleMesh& mesh);

} // namespace polyfold
