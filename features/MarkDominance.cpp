// Ridges where the maximal and ravines where the minimal principal curvature
// dominates in magnitude (Ohtake, Belyaev and Seidel 2004).
#include "features/MarkDominance.h"

#include "mesh/Parallel.h"

#include <cmath>

namespace polyfold {

void keepDominantMarks(TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    if (mesh.ridgeMark.size() != n || mesh.ravineMark.size() != n || mesh.maxCurvature.size() != n ||
        mesh.minCurvature.size() != n)
        return;
    parallelFor(n, [&](std::size_t v) {
        const double kMax = std::fabs(mesh.maxCurvature[v]);
        const double kMin = std::fabs(mesh.minCurvature[v]);
        if (kMin > kMax) mesh.ridgeMark[v] = 0;
        if (kMin < kMax) mesh.ravineMark[v] = 0;
    });
}

} // namespace polyfold
