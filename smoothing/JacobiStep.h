// The shared update rule of the explicit flows: every displacement of a step is
// computed from the positions at its start, then all vertices move at once.
#pragma once

#include "mesh/TriangleMesh.h"

#include <span>
#include <vector>

namespace polyfold {

// True when the mesh has the rings and vertex kinds the flows read.
bool hasConnectivity(const TriangleMesh& mesh);

// x_v += factor * d_v for every vertex, summed in double and stored as float.
// A vertex whose new position would not be finite keeps its old position.
void applyDisplacements(TriangleMesh& mesh, std::span<const Vec3d> displacement, double factor);

// One Jacobi step: d_v = displacementOf(v) for every vertex, then the move.
// `displacement` must hold one entry per vertex slot.
template <typename DisplacementOf>
void jacobiStep(TriangleMesh& mesh, std::vector<Vec3d>& displacement, double factor,
                DisplacementOf&& displacementOf)
{
    const int n = mesh.vertexCount;
    for (int v = 0; v < n; ++v) displacement[v] = displacementOf(v);
    applyDisplacements(mesh, displacement, factor);
}

} // namespace polyfold
