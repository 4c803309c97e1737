// One cross product per face serves both normals (faceCrossProduct).
#include "mesh/FaceAndVertexNormals.h"

#include "mesh/UninitializedVector.h"
#include "mesh/UnitVectors.h"

#include <algorithm>
#include <array>

namespace polyfold {

namespace {

inline Vec3d faceCross(const TriangleMesh& mesh, const Face& t)
{
    return faceCrossProduct(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
}

// Rings up to this size are sorted on the stack.
constexpr std::size_t kStackRing = 32;

void markBothNormals(TriangleMesh& mesh)
{
    mesh.markComputed(Attribute::FaceNormals);
    mesh.markComputed(Attribute::VertexNormals);
}

} // namespace

void computeFaceAndVertexNormals(TriangleMesh& mesh)
{
    mesh.markChanged();
    const auto crossOf = [&](const Face& t) { return faceCross(mesh, t); };
    if (threadsFor(mesh.vertexCount) > 1) {
        // Live faces are written by the ranges below, deleted ones here.
        Vec3fArray faceNormals(mesh.faceCount);
        parallelFor(mesh.faceCount, [&](std::size_t f) {
            if (mesh.faces[f][0] < 0) faceNormals[f] = {};
        });
        setVertexNormalsFromFaces(mesh, crossOf,
                                  [&](int f, Vec3d n) { faceNormals[f] = static_cast<Vec3f>(normalized(n)); });
        mesh.faceNormals = std::move(faceNormals);
        markBothNormals(mesh);
        return;
    }
    std::vector<Vec3d> sum(mesh.vertexCount);
    Vec3fArray faceNormals;
    faceNormals.reserve(mesh.faceCount);
    for (const Face& t : mesh.faces) {
        if (t[0] < 0) {
            faceNormals.push_back({});
            continue;
        }
        const Vec3d n = crossOf(t);
        faceNormals.push_back(static_cast<Vec3f>(normalized(n)));
        sum[t[0]] += n;
        sum[t[1]] += n;
        sum[t[2]] += n;
    }
    Vec3fArray vertexNormals(sum.size());
    writeUnitFloats(sum.data(), sum.size(), vertexNormals.data());
    mesh.faceNormals = std::move(faceNormals);
    mesh.vertexNormals = std::move(vertexNormals);
    markBothNormals(mesh);
}

void computeFaceAndVertexNormalsFromFaceRings(TriangleMesh& mesh)
{
    mesh.markChanged();
    // Each face's cross product once, kept for the vertex sums (x, y, z per face).
    UninitializedVector<double> crosses(3 * static_cast<std::size_t>(mesh.faceCount));
    Vec3fArray faceNormals(mesh.faceCount);
    parallelFor(mesh.faceCount, [&](std::size_t f) {
        const Face& t = mesh.faces[f];
        if (t[0] < 0) {
            faceNormals[f] = {};
            return;
        }
        const Vec3d n = faceCross(mesh, t);
        crosses[3 * f] = n.x;
        crosses[3 * f + 1] = n.y;
        crosses[3 * f + 2] = n.z;
        faceNormals[f] = static_cast<Vec3f>(normalized(n));
    });
    Vec3fArray vertexNormals(mesh.vertexCount);
    parallelFor(mesh.vertexCount, [&](std::size_t v) {
        const std::span<const int> ring = mesh.faceRing[static_cast<int>(v)];
        std::array<int, kStackRing> onStack;
        std::vector<int> onHeap;
        int* sorted = onStack.data();
        if (ring.size() > kStackRing) {
            onHeap.resize(ring.size());
            sorted = onHeap.data();
        }
        std::copy(ring.begin(), ring.end(), sorted);
        std::sort(sorted, sorted + ring.size());
        Vec3d sum{};
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t at = 3 * static_cast<std::size_t>(sorted[i]);
            sum += Vec3d{crosses[at], crosses[at + 1], crosses[at + 2]};
        }
        vertexNormals[v] = static_cast<Vec3f>(normalized(sum));
    });
    mesh.faceNormals = std::move(faceNormals);
    mesh.vertexNormals = std::move(vertexNormals);
    markBothNormals(mesh);
}

} // namespace polyfold
