#include "smoothing/LocalityRun.h"

#include "mesh/Parallel.h"
#include "smoothing/JacobiStep.h"

#include <atomic>

namespace polyfold {

namespace {

// Below this many vertices the positions and rings stay in the caches anyway.
constexpr int smallestRenumbered = 20000;
// Fewer sweeps do not repay the gather before and the scatter after.
constexpr int fewestSweeps = 8;
// The implicit solver sums in the mesh's order, which costs the locality
// order about a fifth of the solve; it repays that once most ring entries
// name vertices further apart than this (measured on an 870k-face scan with
// its numbering shuffled in blocks of growing size: even at 0.73, faster at
// 0.86, twice as fast shuffled in full at 0.93).
constexpr int nearbyNumbers = 16384;
constexpr double scrambledFraction = 0.7;

std::atomic<bool>& useSetting()
{
    static std::atomic<bool> use{true};
    return use;
}

} // namespace

void setLocalityOrderUse(bool use) { useSetting().store(use, std::memory_order_relaxed); }

bool worthRenumbering(const TriangleMesh& mesh, int sweeps)
{
    return useSetting().load(std::memory_order_relaxed) && sweeps >= fewestSweeps &&
           mesh.vertexCount >= smallestRenumbered && hasConnectivity(mesh);
}

bool worthSolvingInLocalityOrder(const TriangleMesh& mesh)
{
    if (!useSetting().load(std::memory_order_relaxed) || mesh.vertexCount < smallestRenumbered ||
        !hasConnectivity(mesh))
        return false;
    return farNeighbourFraction(mesh.vertexRing, nearbyNumbers) > scrambledFraction;
}

RenumberedVertices renumberedForFlow(TriangleMesh& mesh)
{
    localityOrderOf(mesh);
    RenumberedVertices renumbered{mesh.localityOrder, {}, {}};
    const std::vector<int>& order = renumbered.locality->order;
    renumbered.vertices.resize(order.size());
    renumbered.vertexKind.resize(order.size());
    parallelFor(order.size(), [&](std::size_t i) {
        renumbered.vertices[i] = mesh.vertices[order[i]];
        renumbered.vertexKind[i] = mesh.vertexKind[order[i]];
    });
    return renumbered;
}

void writeBackPositions(const RenumberedVertices& renumbered, TriangleMesh& mesh)
{
    const std::vector<int>& order = renumbered.locality->order;
    parallelFor(order.size(), [&](std::size_t i) { mesh.vertices[order[i]] = renumbered.vertices[i]; });
}

} // namespace polyfold
