// Feature lines as pruned breadth-first spanning forests of the marked
// vertices (Moore 1959; Shaked and Bruckstein 1998).
#include "features/LineBuilding.h"

#include "features/BranchPruning.h"
#include "features/LineGrowth.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <vector>

namespace polyfold {

namespace {

// The marked vertices, strongest first; equal keys in index order.
std::vector<int> growthOrder(const LinePass& pass)
{
    struct Keyed {
        float key;
        int vertex;
    };
    std::vector<Keyed> keyed;
    for (int v = 0; v < static_cast<int>(pass.marks.size()); ++v)
        if (pass.marks[v]) keyed.push_back({pass.growthKey(v), v});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key < b.key || (a.key == b.key && a.vertex < b.vertex);
    });
    std::vector<int> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].vertex;
    return order;
}

void buildPass(const TriangleMesh& mesh, LinePass pass)
{
    const std::vector<int> order = growthOrder(pass);
    growLineTrees(mesh, pass, order);
    pruneShortBranches(pass, order);
}

} // namespace

void buildFeatureLines(TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    mesh.ridgeLines.assign(n, PairList{});
    mesh.ravineLines.assign(n, PairList{});
    mesh.markComputed(Attribute::FeatureLines);
    if (mesh.vertexRing.absent() || mesh.ridgeMark.size() != n || mesh.ravineMark.size() != n ||
        mesh.maxCurvature.size() != n || mesh.minCurvature.size() != n)
        return;
    // The two families share nothing: their passes run at the same time.
    parallelForPieces(2, [&](std::size_t family) { buildPass(mesh, family == 0 ? ridgePass(mesh) : ravinePass(mesh)); });
}

} // namespace polyfold
