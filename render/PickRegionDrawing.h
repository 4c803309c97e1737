// The region grown around a picked face: the picked face red, the inner ring
// green, the outer ring blue (all unlit), the rest lit with face normals.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Reads regionLabels and faceNormals; false, drawing nothing, when either
// does not match the mesh.
bool drawPickRegion(const TriangleMesh& mesh);

} // namespace polyfold
