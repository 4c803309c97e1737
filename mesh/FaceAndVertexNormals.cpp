// One cross product per face serves both normals: the vertex normal sums of
// computeVertexNormals use (a - b) x (a - c), which equals (b - a) x (c - a)
// exactly up to the sign of zero components, and adding a zero of either
// sign leaves a sum unchanged (a sum that starts at +0 never becomes -0).
#include "mesh/FaceAndVertexNormals.h"

namespace polyfold {

void computeFaceAndVertexNormals(TriangleMesh& mesh)
{
    mesh.markChanged();
    const auto crossOf = [&](const Face& t) {
        const Vec3f a = mesh.vertices[t[0]], b = mesh.vertices[t[1]], c = mesh.vertices[t[2]];
        return cross(differenceAsDouble(b, a), differenceAsDouble(c, a));
    };
    if (threadsFor(mesh.vertexCount) > 1) {
        std::vector<Vec3f> faceNormals(mesh.faceCount);
        setVertexNormalsFromFaces(mesh, crossOf,
                                  [&](int f, Vec3d n) { faceNormals[f] = static_cast<Vec3f>(normalized(n)); });
        mesh.faceNormals = std::move(faceNormals);
        return;
    }
    std::vector<Vec3d> sum(mesh.vertexCount);
    std::vector<Vec3f> faceNormals;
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
    std::vector<Vec3f> vertexNormals;
    vertexNormals.reserve(mesh.vertexCount);
    for (const Vec3d& s : sum) vertexNormals.push_back(static_cast<Vec3f>(normalized(s)));
    mesh.faceNormals = std::move(faceNormals);
    mesh.vertexNormals = std::move(vertexNormals);
}

} // namespace polyfold
