#include "mesh/TriangleMesh.h"

#include <algorithm>
#include <limits>

namespace polyfold {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TriangleMesh TriangleMesh::fromSlots(Vec3fArray vertices, FaceArray faces)
{
    TriangleMesh mesh;
    mesh.vertexCount = static_cast<int>(vertices.size());
    mesh.vertices = std::move(vertices);
    mesh.faceCount = static_cast<int>(faces.size());
    mesh.faces = std::move(faces);
    return mesh;
}

std::span<Vec3f> TriangleMesh::setVertexCount(int n)
{
    geometryChanged();
    vertices.assign(n, Vec3f{});
    vertexCount = n;
    return vertices;
}

std::span<Face> TriangleMesh::setFaceCount(int n)
{
    geometryChanged();
    faces.assign(n, Face{-1, -1, -1});
    faceCount = n;
    return faces;
}

int TriangleMesh::countUsedVertices() const
{
    int used = 0;
    for (int v = 0; v < vertexCount; ++v)
        used += vertexRingSize(v) != 0;
    return used;
}

int TriangleMesh::countLiveFaces() const
{
    return static_cast<int>(std::count_if(faces.begin(), faces.end(),
                                          [](const Face& f) { return f[0] != -1; }));
}

bool TriangleMesh::ringsOf(int v, std::span<const int>& vertexList,
                           std::span<const int>& faceList) const
{
    vertexList = vertexRing[v];
    faceList = faceRing[v];
    return vertexKind[v] != VertexKind::NonManifold;
}

void TriangleMesh::copyGeometryFrom(const TriangleMesh& source)
{
    geometryChanged();
    vertices = source.vertices;
    vertexCount = source.vertexCount;
    faces = source.faces;
    faceCount = source.faceCount;
    fileScale = source.fileScale;
    std::copy(source.boxMax, source.boxMax + 3, boxMax);
    std::copy(source.boxMin, source.boxMin + 3, boxMin);
    fileVertices = source.fileVertices;
}

void TriangleMesh::compactFrom(const TriangleMesh& source)
{
    geometryChanged();
    std::vector<int> newIndex(source.vertexCount, -1);
    setVertexCount(source.countUsedVertices());
    // The file positions follow their vertices to the new numbering.
    const Vec3fArray* sourceFile = source.fileVertices.get();
    auto file = std::make_shared<Vec3fArray>();
    if (sourceFile) file->resize(vertices.size());
    int next = 0;
    for (int v = 0; v < source.vertexCount; ++v) {
        if (source.vertexRingSize(v) == 0) continue;
        newIndex[v] = next;
        // A slot added after the open has no file position: NaN matches no
        // working position, so the vertex is converted.
        if (sourceFile)
            (*file)[next] = static_cast<std::size_t>(v) < sourceFile->size() ? (*sourceFile)[v] : Vec3f{kNaN, kNaN, kNaN};
        vertices[next++] = source.vertices[v];
    }
    fileVertices = sourceFile ? std::move(file) : nullptr;
    setFaceCount(source.countLiveFaces());
    int nextFace = 0;
    for (const Face& f : source.faces) {
        if (f[0] < 0) continue;
        faces[nextFace++] = {newIndex[f[0]], newIndex[f[1]], newIndex[f[2]]};
    }
    fileScale = source.fileScale;
    std::copy(source.boxMax, source.boxMax + 3, boxMax);
    std::copy(source.boxMin, source.boxMin + 3, boxMin);
}

void TriangleMesh::releaseArrays()
{
    const float keepMax[3] = {boxMax[0], boxMax[1], boxMax[2]};
    const float keepMin[3] = {boxMin[0], boxMin[1], boxMin[2]};
    const double keepScale = fileScale;
    std::shared_ptr<const Vec3fArray> keepFile = std::move(fileVertices);
    *this = TriangleMesh{};
    std::copy(keepMax, keepMax + 3, boxMax);
    std::copy(keepMin, keepMin + 3, boxMin);
    fileScale = keepScale;
    fileVertices = std::move(keepFile);
}

} // namespace polyfold
