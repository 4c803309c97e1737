// One cross product per face serves both normals: the vertex normal sums use
// (a - b) x (a - c), which equals (b - a) x (c - a) exactly up to the sign of
// zero components, and adding a zero of either sign leaves a sum unchanged
// (a sum that starts at +0 never becomes -0).
#include "mesh/FaceAndVertexNormals.h"

#include "mesh/Parallel.h"

#include <algorithm>

namespace polyfold {

void sumAtVertices(const TriangleMesh& mesh, std::span<const Vec3d> faceVectors, std::vector<Vec3d>& sums)
{
    const int n = mesh.vertexCount;
    sums.assign(n, Vec3d{});
    if (mesh.faceRing.elementCount() != n) {
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& t = mesh.faces[f];
            if (t[0] < 0) continue;
            for (int v : t) sums[v] += faceVectors[f];
        }
        return;
    }
    // A fan lists each face of its vertex once, in fan order: sorted, it gives
    // the order of the face loop.
    parallelForRanges(n, [&](std::size_t begin, std::size_t end) {
        std::vector<int> ordered;
        for (std::size_t v = begin; v < end; ++v) {
            const std::span<const int> fan = mesh.faceRing[static_cast<int>(v)];
            ordered.assign(fan.begin(), fan.end());
            std::sort(ordered.begin(), ordered.end());
            Vec3d sum{};
            for (int f : ordered) sum += faceVectors[f];
            sums[v] = sum;
        }
    });
}

void computeFaceAndVertexNormals(TriangleMesh& mesh)
{
    std::vector<Vec3d> faceCross(mesh.faceCount);
    std::vector<Vec3f> faceNormals(mesh.faceCount);
    parallelFor(mesh.faceCount, [&](std::size_t f) {
        const Face& t = mesh.faces[f];
        if (t[0] < 0) return;
        const Vec3f a = mesh.vertices[t[0]], b = mesh.vertices[t[1]], c = mesh.vertices[t[2]];
        const Vec3d n = cross(differenceAsDouble(b, a), differenceAsDouble(c, a));
        faceCross[f] = n;
        faceNormals[f] = static_cast<Vec3f>(normalized(n));
    });
    std::vector<Vec3d> sums;
    sumAtVertices(mesh, faceCross, sums);
    std::vector<Vec3f> vertexNormals(mesh.vertexCount);
    parallelFor(sums.size(), [&](std::size_t v) { vertexNormals[v] = static_cast<Vec3f>(normalized(sums[v])); });
    mesh.faceNormals = std::move(faceNormals);
    mesh.vertexNormals = std::move(vertexNormals);
}

} // namespace polyfold
