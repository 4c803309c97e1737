// Face and vertex normals of a refinement in which every old face was live:
// bit for bit what computeFaceAndVertexNormals gives, in one pass over the old
// faces that forms each refined face's cross product once.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// `mesh` holds the refined faces, four per old face in the order the
// refinement writes them: the corner faces (a, e0, e2), (b, e1, e0),
// (c, e2, e1), then the middle face (e0, e1, e2).
void computeRefinedNormals(TriangleMesh& mesh);

} // namespace polyfold
