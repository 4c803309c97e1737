// Signed curvature of every interior edge from the dihedral angle.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Fills edgeCurvature (entry k of face f: the edge from corner k to corner
// k + 1): angle between the two face normals times the edge length over the
// two faces' summed area, positive at convex and negative at concave edges.
// Boundary edges, edges next to a zero-area face and deleted faces hold 0;
// both faces of an edge hold the same value. Computes faceNormals when absent
// and faceNeighbours when absent.
void computeEdgeCurvature(TriangleMesh& mesh);

} // namespace polyfold
