// Smoothing of the per-vertex curvature tensor without moving the mesh:
// principal curvatures relaxed towards their ring mean, principal directions
// averaged after transport into each vertex's tangent plane.
// Method: Jacobi relaxation of the tensor field; directions transported by the
// rotation between vertex normals as in Rusinkiewicz 2004.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// `iterations` Jacobi steps of k_i = (1 - blend) k_i + blend * mean of k_j over
// i's whole vertex ring, for both curvatures; a vertex with an empty ring gets
// 0. Does nothing for iterations below 1 or without curvature arrays for
// every vertex slot.
void smoothCurvatures(TriangleMesh& mesh, int iterations, float blend);

// `iterations` Jacobi steps averaging each neighbour's directions, rotated so
// that its normal falls onto the vertex's, with weight exp(-beta^2 / (d^2
// sigma^2)) signed by the side of the line it lies on (a direction has no
// orientation); beta is the turning angle, d the edge length. A vertex keeps
// its direction when the sum vanishes or is not finite. Then, always, the
// direction of the curvature of larger magnitude is normalised and the other
// rebuilt perpendicular to it and the normal (both zero when it has length 0).
// Computes vertexNormals when absent; needs the curvature arrays.
void smoothPrincipalDirections(TriangleMesh& mesh, int iterations, float sigma);

} // namespace polyfold
