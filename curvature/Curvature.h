// Per-vertex principal curvatures and principal directions.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Fills maxCurvature, minCurvature, maxDirection and minDirection for every
// vertex slot, replacing any previous arrays. Needs vertexRing and vertexKind;
// computes vertexNormals first when they are absent. A vertex with fewer than
// three ring entries, or whose ring triangles all have zero area, gets zeros.
// Curvatures are positive where the surface bends away from its normals.
void computeCurvature(TriangleMesh& mesh);

} // namespace polyfold
