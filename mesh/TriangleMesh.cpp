/*
 * Fills, counts, copies and compacts the vertex and face arrays of a mesh. Elements live in slots
 * that may be vacant: a vertex with an empty ring is unused, and a face whose first corner is -1
 * is dead. Copying keeps the slots as they are, while compacting drops the vacant ones and
 * renumbers the corners to match. The functions that refill an existing mesh call geometryChanged
 * before they touch its arrays.
 */
#include "mesh/TriangleMesh.h"

#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <limits>

namespace polyfold {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TriangleMesh TriangleMesh::fromSlots(Vec3fArray vertices, FaceArray faces)
{
    TriangleMesh mesh;
    // The size is read before the move, which may leave the argument empty.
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

// Discards the old faces. Each new slot starts dead, so countLiveFaces counts it only once the
// caller has written its corners through the returned span.
std::span<Face> TriangleMesh::setFaceCount(int n)
{
    geometryChanged();
    faces.assign(n, Face{-1, -1, -1});
    faceCount = n;
    return faces;
}

int TriangleMesh::countUsedVertices() const
{
    return countInChunks(static_cast<std::size_t>(vertexCount), [&](std::size_t v) {
        return vertexRingSize(static_cast<int>(v)) != 0;
    });
}

int TriangleMesh::countLiveFaces() const
{
    return countInChunks(faces.size(), [&](std::size_t f) { return faces[f][0] != -1; });
}

// Both lists are set even when the result is false, which reports a NonManifold vertex.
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
    copyInParallel(vertices, source.vertices);
    vertexCount = source.vertexCount;
    copyInParallel(faces, source.faces);
    faceCount = source.faceCount;
    fileScale = source.fileScale;
    std::copy(source.boxMax, source.boxMax + 3, boxMax);
    std::copy(source.boxMin, source.boxMin + 3, boxMin);
    // The pointer is shared, not the positions copied; compactFrom builds a new array instead of
    // altering this one.
    fileVertices = source.fileVertices;
}

// The source must be another mesh, since the arrays here are resized while the source is still
// being read.
void TriangleMesh::compactFrom(const TriangleMesh& source)
{
    geometryChanged();
    // Kept elements are numbered in order by blocks: each block counts its
    // kept elements, a prefix sum over the blocks gives each its first
    // number, and the blocks then write in parallel.
    constexpr std::size_t block = 16384;
    const auto numberBlocks = [](std::size_t n, auto kept) {
        // Each block stores its count one place on, so the sum turns counts into starts and the
        // last entry is the total. For n = 40000 there are 3 blocks; counts 10, 0 and 5 give {0,
        // 10, 10, 15}.
        std::vector<int> first(n / block + 2, 0);
        parallelFor(first.size() - 1, [&](std::size_t b) {
            int count = 0;
            for (std::size_t i = b * block; i < std::min(n, (b + 1) * block); ++i) count += kept(i);
            first[b + 1] = count;
        }, block);
        for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
        return first;
    };
    // write must advance next for exactly the elements counted by numberBlocks, or a block would
    // run into the next one's range.
    const auto forBlocks = [](std::size_t n, const std::vector<int>& first, auto write) {
        parallelFor(first.size() - 1, [&](std::size_t b) {
            int next = first[b];
            for (std::size_t i = b * block; i < std::min(n, (b + 1) * block); ++i) write(i, next);
        }, block);
    };

    const std::size_t n = static_cast<std::size_t>(source.vertexCount);
    const auto used = [&](std::size_t v) { return source.vertexRingSize(static_cast<int>(v)) != 0; };
    const std::vector<int> firstVertex = numberBlocks(n, used);
    UninitializedVector<int> newIndex(n);
    vertices.resize(firstVertex.back());
    vertexCount = firstVertex.back();
    // The file positions follow their vertices to the new numbering.
    const Vec3fArray* sourceFile = source.fileVertices.get();
    auto file = std::make_shared<Vec3fArray>();
    if (sourceFile) file->resize(vertices.size());
    forBlocks(n, firstVertex, [&](std::size_t v, int& next) {
        // Vacant vertices get an entry too, because newIndex starts uninitialized.
        newIndex[v] = used(v) ? next : -1;
        if (!used(v)) return;
        // A slot added after the open has no file position: NaN matches no
        // working position, so the vertex is converted.
        if (sourceFile) (*file)[next] = v < sourceFile->size() ? (*sourceFile)[v] : Vec3f{kNaN, kNaN, kNaN};
        vertices[next++] = source.vertices[v];
    });
    fileVertices = sourceFile ? std::move(file) : nullptr;

    const std::size_t f = source.faces.size();
    const auto live = [&](std::size_t g) { return source.faces[g][0] >= 0; };
    const std::vector<int> firstFace = numberBlocks(f, live);
    faces.resize(firstFace.back());
    faceCount = firstFace.back();
    forBlocks(f, firstFace, [&](std::size_t g, int& next) {
        const Face& t = source.faces[g];
        // Needs the finished vertex pass for newIndex. If vertex 1 of 0 to 3 was unused, face {0,
        // 2, 3} becomes {0, 1, 2}.
        if (live(g)) faces[next++] = {newIndex[t[0]], newIndex[t[1]], newIndex[t[2]]};
    });
    fileScale = source.fileScale;
    std::copy(source.boxMax, source.boxMax + 3, boxMax);
    std::copy(source.boxMin, source.boxMin + 3, boxMin);
}

void TriangleMesh::releaseArrays()
{
    // The box, scale and file positions outlive the arrays, so they are set aside before the empty
    // mesh is assigned over this one.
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
