// Face and vertex normals of a mesh in one pass over its faces, bit for bit
// what computeFaceNormals followed by computeVertexNormals gives.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

void computeFaceAndVertexNormals(TriangleMesh& mesh);

} // namespace polyfold
