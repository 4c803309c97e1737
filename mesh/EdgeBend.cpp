/*
 * Measures the bend between two faces from their normals and the line joining their centroids, and
 * fills in the normal and neighbour arrays when their sizes do not fit.
 */
#include "mesh/EdgeBend.h"

#include <algorithm>
#include <cmath>

namespace polyfold {

std::optional<double> bendAngle(const TriangleMesh& mesh, int f, int g)
{
    const Vec3d d = differenceAsDouble(mesh.faceCentroidFloat(g), mesh.faceCentroidFloat(f));
    const double distance = length(d);
    if (distance == 0.0) return std::nullopt;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double a = std::clamp(dot(static_cast<Vec3d>(mesh.faceNormals[f]), d) / distance, -1.0, 1.0);
    const double b = std::clamp(-dot(static_cast<Vec3d>(mesh.faceNormals[g]), d) / distance, -1.0, 1.0);
    return std::acos(a) + std::acos(b);
}

void ensureFaceAdjacency(TriangleMesh& mesh)
{
    const std::size_t faces = static_cast<std::size_t>(mesh.faceCount);
    if (mesh.faceNormals.size() != faces) mesh.computeFaceNormals();
    if (mesh.faceNeighbours.size() != faces) mesh.buildFaceNeighbours();
}

} // namespace polyfold
