// Regularity of a direction field by comparing neighbours after transport by
// the rotation between their tangent planes, the discrete connection used for
// smooth direction fields (Hertzmann and Zorin 2000, "Illustrating smooth surfaces").
#include "features/StrokeMask.h"

#include "curvature/Curvature.h"
#include "mesh/Matrix3.h"
#include "mesh/Parallel.h"

#include <algorithm>
#include <cmath>

namespace polyfold {

Vec3d transportDirection(const TriangleMesh& mesh, Vec3d vector, int from, int to)
{
    const Vec3f nFrom = mesh.vertexNormals[from];
    const Vec3f nTo = mesh.vertexNormals[to];
    const Vec3d axis = static_cast<Vec3d>(cross(nFrom, nTo));
    // For unit normals this length is the sine of their angle, so it also vanishes for opposite
    // normals; such a short axis cannot define a rotation.
    if (length(axis) < 1e-6) return vector;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const double c = std::clamp(dot(static_cast<Vec3d>(nFrom), static_cast<Vec3d>(nTo)), -1.0, 1.0);
    return matrixTimesVector(rotationMatrix(axis, std::acos(c)), vector);
}

void computeStrokeMask(TriangleMesh& mesh, float threshold)
{
    const auto vertexSlots = static_cast<std::size_t>(mesh.vertexCount);
    if (mesh.vertexNormals.size() != vertexSlots) mesh.computeVertexNormals();
    if (mesh.maxDirection.size() != vertexSlots) computeCurvature(mesh);

    // Int entries let parallel iterations write separate elements; each touches only its own
    // face's entry.
    std::vector<int> mask(mesh.faceCount, 0);
    parallelFor(mesh.faceCount, [&](std::size_t faceIndex) {
        const int f = static_cast<int>(faceIndex);
        const Face& face = mesh.faces[f];
        if (!mesh.isLive(f)) return;
        mask[f] = 1;
        for (int k = 0; k < 3; ++k) {
            const int a = face[k];
            const int b = face[(k + 1) % 3];
            const double edgeLength = length(static_cast<Vec3d>(mesh.vertices[b]) - static_cast<Vec3d>(mesh.vertices[a]));
            const Vec3d carried = transportDirection(mesh, mesh.maxDirection[b], b, a);
            const double q = std::clamp(dot(carried, mesh.maxDirection[a]), -1.0, 1.0);
            // The fabs drops the sign, since a direction and its opposite are the same line. With
            // threshold 2 and edge length 0.1, up to 0.2 radians pass: q = -0.995 gives about 0.1
            // and passes, q = 0.9 gives about 0.45 and clears the face.
            if (threshold * edgeLength < std::acos(std::fabs(q))) {
                mask[f] = 0;
                break;
            }
        }
    });
    mesh.strokeMask = std::move(mask);
    mesh.markComputed(Attribute::StrokeMask);
}

} // namespace polyfold
