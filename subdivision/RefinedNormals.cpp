// The pass over the faces adds each face's vector to its corners' sums in
// face order. Every vertex of a refined face also lies in the other refined
// faces of the same old face it touches, which come next in that order, so
// each group of four faces loads its six vertices once and adds to each sum
// once: an old corner gets its corner face, edge vertex e0 the faces 0, 1 and
// the middle one, in that order (e1: 1, 2, middle; e2: 0, 2, middle).
#include "subdivision/RefinedNormals.h"

#include "mesh/FaceAndVertexNormals.h"
#include "mesh/UnitVectors.h"
#include "subdivision/Prefetch.h"

#include <vector>

namespace polyfold {

void computeRefinedNormals(TriangleMesh& mesh)
{
    mesh.markChanged();
    const Vec3f* const p = mesh.vertices.data();
    const Face* const faces = mesh.faces.data();
    const std::size_t groups = static_cast<std::size_t>(mesh.faceCount) / 4;
    std::vector<Vec3d> sum(mesh.vertexCount);
    Vec3fArray faceNormals(mesh.faceCount);
    for (std::size_t group = 0; group < groups; ++group) {
        if (group + kFetchAhead < groups) {
            // The positions and sums of the six vertices of a group further on.
            const Face* const ahead = faces + 4 * (group + kFetchAhead);
            for (const int v : {ahead[0][0], ahead[1][0], ahead[2][0], ahead[3][0], ahead[3][1], ahead[3][2]}) {
                prefetch(&p[v]);
                prefetch(&sum[v]);
            }
        }
        const Face* const t = faces + 4 * group;
        const int a = t[0][0], b = t[1][0], c = t[2][0];
        const int e0 = t[3][0], e1 = t[3][1], e2 = t[3][2];
        const Vec3f pa = p[a], pb = p[b], pc = p[c], p0 = p[e0], p1 = p[e1], p2 = p[e2];
        const Vec3d n0 = faceCrossProduct(pa, p0, p2);
        const Vec3d n1 = faceCrossProduct(pb, p1, p0);
        const Vec3d n2 = faceCrossProduct(pc, p2, p1);
        const Vec3d n3 = faceCrossProduct(p0, p1, p2);
        Vec3f* const normals = faceNormals.data() + 4 * group;
        unitFloatPair(n0, n1, normals[0], normals[1]);
        unitFloatPair(n2, n3, normals[2], normals[3]);
        sum[a] += n0;
        sum[b] += n1;
        sum[c] += n2;
        Vec3d& s0 = sum[e0];
        s0 += n0;
        s0 += n1;
        s0 += n3;
        Vec3d& s1 = sum[e1];
        s1 += n1;
        s1 += n2;
        s1 += n3;
        Vec3d& s2 = sum[e2];
        s2 += n0;
        s2 += n2;
        s2 += n3;
    }
    Vec3fArray vertexNormals(sum.size());
    writeUnitFloats(sum.data(), sum.size(), vertexNormals.data());
    mesh.faceNormals = std::move(faceNormals);
    mesh.vertexNormals = std::move(vertexNormals);
    mesh.markComputed(Attribute::FaceNormals);
    mesh.markComputed(Attribute::VertexNormals);
}

} // namespace polyfold
