// Creases from the angle between neighbouring face normals.
// Method: dihedral-angle feature edges (Hubeli and Gross 2001).
#pragma once

#include "mesh/TriangleMesh.h"

#include <vector>

namespace polyfold {

// Rebuilds mesh.ridgeLines, mesh.ravineLines and `creaseGraph` with one list
// per vertex each, then links every crease edge in them. An interior edge
// (faces f and g) is a crease when N_f . N_g < limit, where limit =
// -cos(angle): the two face planes meet at less than `angle` (180 degrees
// for a flat pair). Convex creases go to ridgeLines, concave ones to
// ravineLines, and every boundary edge, as a convex crease, to ridgeLines;
// creaseGraph receives all of them. Face normals and face neighbours are
// computed when absent.
void detectCreasesByAngle(TriangleMesh& mesh, float limit, std::vector<PairList>& creaseGraph);

} // namespace polyfold
