// One cross product per face serves both normals (faceCrossProduct).
#include "mesh/FaceAndVertexNormals.h"

#include "mesh/UnitVectors.h"

#include <vector>

namespace polyfold {

namespace {

inline Vec3d faceCross(const TriangleMesh& mesh, const Face& t)
{
    // The corner order fixes the sign: swapping two corners would flip the face's normal and its
    // share in the vertex sums.
    return faceCrossProduct(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
}

void markBothNormals(TriangleMesh& mesh)
{
    mesh.markComputed(Attribute::FaceNormals);
    mesh.markComputed(Attribute::VertexNormals);
}

} // namespace

void computeFaceAndVertexNormals(TriangleMesh& mesh)
{
    // Comes before markBothNormals, so the marks are set after the change is noted and not before
    // it.
    mesh.markChanged();
    const auto crossOf = [&](const Face& t) { return faceCross(mesh, t); };
    if (threadsFor(mesh.vertexCount) > 1) {
        // Live faces are written by the ranges below, deleted ones here.
        Vec3fArray faceNormals(mesh.faceCount);
        parallelFor(mesh.faceCount, [&](std::size_t f) {
            if (mesh.faces[f][0] < 0) faceNormals[f] = {};
        });
        // Each live face's first corner lies in exactly one range, so no two threads write the
        // same entry of faceNormals.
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
            // A deleted face still takes a zero entry, which keeps faceNormals indexed by face
            // number.
            faceNormals.push_back({});
            continue;
        }
        const Vec3d n = crossOf(t);
        faceNormals.push_back(static_cast<Vec3f>(normalized(n)));
        // The sums take the raw cross product, not the unit normal. Its length is twice the face's
        // area, so larger faces weigh more.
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

} // namespace polyfold
