// Which way the surface bends across an edge, from the unit normals and the
// centroids of its two faces (the side of each face's plane on which the
// other face's centroid lies).
#pragma once

#include "mesh/TriangleMesh.h"

#include <optional>

namespace polyfold {

// With c the face centroids, N the face normals, d = c_g - c_f and D = |d|:
// acos(a) + acos(b) for a = N_f.d / D and b = -N_g.d / D, each clamped to
// [-1, 1]. Above flatBendAngle the edge is convex, below it concave. Empty
// when the centroids coincide (D = 0). Reads vertices, faces, faceNormals.
std::optional<double> bendAngle(const TriangleMesh& mesh, int f, int g);

// The bend of a flat pair: pi to eight decimals, so an exactly flat pair
// (a = b = 0, bend pi in double) compares above it.
inline constexpr double flatBendAngle = 3.14159265;

enum class BendSide { Undefined, Convex, Concave, Flat };

// Where bendAngle(mesh, f, g) lies against flatBendAngle, decided as the
// comparison of that angle decides it: above is Convex, below Concave, equal
// Flat, no angle Undefined. The angle is acos(a) + acos(b) = pi - (asin a +
// asin b), and |asin a + asin b| >= |a + b| with the sign of a + b, so where
// |a + b| exceeds a margin far above the rounding of either form the side is
// that of -(a + b); only pairs within it take the two arc cosines.
BendSide bendSide(const TriangleMesh& mesh, int f, int g);

// N_f . N_g in double.
inline double normalProduct(const TriangleMesh& mesh, int f, int g)
{
    return dot(static_cast<Vec3d>(mesh.faceNormals[f]), static_cast<Vec3d>(mesh.faceNormals[g]));
}

// Computes face normals and face neighbours where their arrays do not match
// the face count, so an edge classification never reads past them.
void ensureFaceAdjacency(TriangleMesh& mesh);

} // namespace polyfold
