/*
 * Classifies how two faces bend from two cosines, each of a face normal against the line joining
 * the centroids. bendCosines feeds both the angle and the side test, which takes the arc cosines
 * only when the two cosines nearly cancel. Both index faceNormals unchecked, so
 * ensureFaceAdjacency goes first where the arrays may be missing.
 */
#include "mesh/EdgeBend.h"

#include <algorithm>
#include <cmath>

namespace polyfold {

namespace {

// a and b of bendAngle; false when the centroids coincide.
bool bendCosines(const TriangleMesh& mesh, int f, int g, double& a, double& b)
{
    const Vec3d d = differenceAsDouble(mesh.faceCentroidFloat(g), mesh.faceCentroidFloat(f));
    const double distance = length(d);
    if (distance == 0.0) return false;
    // Rounding can carry the quotient just past 1, where acos would give NaN.
    a = std::clamp(dot(static_cast<Vec3d>(mesh.faceNormals[f]), d) / distance, -1.0, 1.0);
    b = std::clamp(-dot(static_cast<Vec3d>(mesh.faceNormals[g]), d) / distance, -1.0, 1.0);
    return true;
}

// flatBendAngle lies 3.6e-9 below pi; the arc cosines and their sum round
// by about 1e-15.
constexpr double kSideMargin = 1e-6;

} // namespace

std::optional<double> bendAngle(const TriangleMesh& mesh, int f, int g)
{
    double a, b;
    if (!bendCosines(mesh, f, g, a, b)) return std::nullopt;
    return std::acos(a) + std::acos(b);
}

BendSide bendSide(const TriangleMesh& mesh, int f, int g)
{
    double a, b;
    if (!bendCosines(mesh, f, g, a, b)) return BendSide::Undefined;
    const double sum = a + b;
    if (sum > kSideMargin) return BendSide::Concave;
    if (sum < -kSideMargin) return BendSide::Convex;
    // With a = b = 0 the sum is pi, 3.1415926535..., above 3.14159265, so an exactly flat pair
    // comes out Convex.
    const double bend = std::acos(a) + std::acos(b);
    return bend > flatBendAngle ? BendSide::Convex : bend < flatBendAngle ? BendSide::Concave : BendSide::Flat;
}

void ensureFaceAdjacency(TriangleMesh& mesh)
{
    const std::size_t faces = static_cast<std::size_t>(mesh.faceCount);
    // Only sizes are compared: arrays of matching length are kept even if vertices have moved
    // since.
    if (mesh.faceNormals.size() != faces) mesh.computeFaceNormals();
    if (mesh.faceNeighbours.size() != faces) mesh.buildFaceNeighbours();
}

} // namespace polyfold
