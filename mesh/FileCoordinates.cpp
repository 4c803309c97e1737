#include "mesh/FileCoordinates.h"

#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <cmath>

namespace polyfold {

Normalisation Normalisation::fromBox(const float boxMin[3], const float boxMax[3])
{
    // A box of zero extent, or the initial box of a mesh without vertices,
    // keeps the scale 1 (see TriangleMesh::normalize).
    double extent = 0.0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, double(boxMax[k]) - double(boxMin[k]));
    Normalisation n;
    n.scale = extent > 0.0 ? 20.0 / extent : 1.0;
    for (int k = 0; k < 3; ++k) n.centre[k] = (double(boxMin[k]) + double(boxMax[k])) * 0.5;
    return n;
}

namespace {

// The file position of slot v as read, when normalize kept one and the
// vertex still stands where normalize put it.
const Vec3f* unmovedFilePosition(const TriangleMesh& mesh, const Normalisation& map, int v)
{
    if (!mesh.fileVertices || static_cast<std::size_t>(v) >= mesh.fileVertices->size()) return nullptr;
    const Vec3f& file = (*mesh.fileVertices)[v];
    return map.toWorking(file) == mesh.vertices[v] ? &file : nullptr;
}

} // namespace

Vec3fArray fileCoordinates(const TriangleMesh& mesh)
{
    const Normalisation map = Normalisation::fromBox(mesh.boxMin, mesh.boxMax);
    Vec3fArray out;
    out.resize(mesh.vertices.size());
    parallelFor(out.size(), [&](std::size_t v) {
        const Vec3f* file = unmovedFilePosition(mesh, map, static_cast<int>(v));
        out[v] = file ? *file : mesh.toFileCoordinates(mesh.vertices[v]);
    });
    return out;
}

std::optional<UnwritableCoordinate> firstUnwritableCoordinate(const TriangleMesh& mesh)
{
    const Normalisation map = Normalisation::fromBox(mesh.boxMin, mesh.boxMax);
    // Each chunk finds its own first; the first chunk with one decides.
    const Chunking chunks = chunksFor(static_cast<std::size_t>(mesh.vertexCount));
    std::vector<std::optional<UnwritableCoordinate>> first(chunks.count);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        for (int v = static_cast<int>(begin); v < static_cast<int>(end) && !first[c]; ++v) {
            if (unmovedFilePosition(mesh, map, v)) continue;
            const Vec3f p = mesh.vertices[v];
            const Vec3f file = mesh.toFileCoordinates(p);
            for (int k = 0; k < 3 && !first[c]; ++k) {
                if (!std::isfinite(p[k])) first[c] = UnwritableCoordinate{v, k, p[k]};
                // The same sum as toFileCoordinates, before its rounding to float.
                else if (!std::isfinite(file[k]))
                    first[c] = UnwritableCoordinate{v, k, (double(mesh.boxMax[k]) + double(mesh.boxMin[k])) * 0.5 + p[k] * mesh.fileScale};
            }
        }
    });
    for (const std::optional<UnwritableCoordinate>& found : first)
        if (found) return found;
    return std::nullopt;
}

std::optional<Box> usedVertexBox(const TriangleMesh& mesh, std::span<const Vec3f> positions)
{
    std::optional<Box> box;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertexRingSize(v) == 0) continue;
        const Vec3f p = positions[v];
        if (!box) {
            box = Box{p, p};
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            box->min[k] = std::min(box->min[k], p[k]);
            box->max[k] = std::max(box->max[k], p[k]);
        }
    }
    return box;
}

} // namespace polyfold
