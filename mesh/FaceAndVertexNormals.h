// Face and vertex normals of a mesh in one pass over its faces, bit for bit
// what computeFaceNormals followed by computeVertexNormals gives.
#pragma once

#include "mesh/TriangleMesh.h"

#include <span>
#include <vector>

namespace polyfold {

void computeFaceAndVertexNormals(TriangleMesh& mesh);

// Per vertex, the sum of faceVectors over its live faces, added in increasing
// face order (what one loop over the faces adding each vector to its three
// corners gives, bit for bit). With face rings present every vertex gathers
// its own sum, in parallel; without them the faces are scattered in order.
// faceVectors holds one entry per face slot; deleted faces are skipped.
void sumAtVertices(const TriangleMesh& mesh, std::span<const Vec3d> faceVectors, std::vector<Vec3d>& sums);

} // namespace polyfold
