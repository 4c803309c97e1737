// One-vertex gap closing of feature marks on the one-ring, a morphological
// closing restricted to single missing vertices (after Serra 1982).
#include "features/GapFilling.h"

#include "mesh/ParallelChunks.h"

#include <cmath>

namespace polyfold {

namespace {

void fillGapsOf(const TriangleMesh& mesh, std::vector<int>& marks, std::span<const double> curvature)
{
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (marks[v]) continue;
        const std::span<const int> ring = mesh.vertexRing[v];
        const std::size_t n = ring.size();
        const double own = std::fabs(curvature[v]);
        for (std::size_t j = 0; j < n; ++j) {
            const int left = ring[j];
            const int middle = ring[(j + 1) % n];
            const int right = ring[(j + 2) % n];
            if (!marks[left] || !marks[right] || marks[middle]) continue;
            if (std::fabs(curvature[middle]) >= own)
                marks[middle] = 1;
            else
                marks[v] = 1;
        }
    }
}

} // namespace

void fillMarkGaps(TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    if (mesh.vertexRing.absent() || mesh.ridgeMark.size() != n || mesh.ravineMark.size() != n ||
        mesh.maxCurvature.size() != n || mesh.minCurvature.size() != n)
        return;
    // The two families share nothing: each is its own pass, at the same time.
    parallelForPieces(2, [&](std::size_t family) {
        if (family == 0) fillGapsOf(mesh, mesh.ridgeMark, mesh.maxCurvature);
        else fillGapsOf(mesh, mesh.ravineMark, mesh.minCurvature);
    });
}

} // namespace polyfold
