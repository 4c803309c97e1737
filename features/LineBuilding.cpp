// Feature lines as pruned breadth-first spanning forests of the marked
// vertices (Moore 1959; Shaked and Bruckstein 1998).
#include "features/LineBuilding.h"

#include "features/BranchPruning.h"
#include "features/LineGrowth.h"
#include "features/MarkedComponents.h"
#include "mesh/ParallelChunks.h"
#include "mesh/UninitializedVector.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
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
    // Breaking ties by vertex index makes the order total, so the result is reproducible although
    // std::sort is not stable. A ridge vertex of curvature 5 has key -5 and comes before one of
    // curvature 2 with key -2.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key < b.key || (a.key == b.key && a.vertex < b.vertex);
    });
    std::vector<int> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].vertex;
    return order;
}

// (key, vertex) as one unsigned number in the order of the growth order:
// the key's bits made to sort as the floats do (-0 as +0), then the index.
std::uint64_t growthRank(const LinePass& pass, int v)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(pass.growthKey(v) + 0.0f);
    const std::uint32_t ordered = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return (std::uint64_t{ordered} << 32) | static_cast<std::uint32_t>(v);
}

// The first vertex of each component in the growth order: the one each
// component's tree grows from. Without a NaN key that is the least rank of
// the component, found on every core; with one, the order itself decides.
std::vector<int> componentSeeds(const LinePass& pass, const MarkedComponents& components)
{
    const std::size_t n = pass.marks.size();
    const bool unordered = countInChunks(n, [&](std::size_t v) { return pass.marks[v] && std::isnan(pass.growthKey(static_cast<int>(v))); }) > 0;
    std::vector<int> seeds(static_cast<std::size_t>(components.count), -1);
    if (unordered) {
        for (const int v : growthOrder(pass))
            if (seeds[components.of[v]] < 0) seeds[components.of[v]] = v;
        return seeds;
    }
    std::vector<std::uint64_t> least(static_cast<std::size_t>(components.count), std::numeric_limits<std::uint64_t>::max());
    parallelFor(n, [&](std::size_t v) {
        if (!pass.marks[v]) return;
        const std::uint64_t rank = growthRank(pass, static_cast<int>(v));
        std::atomic_ref<std::uint64_t> slot(least[components.of[v]]);
        std::uint64_t now = slot.load(std::memory_order_relaxed);
        while (rank < now && !slot.compare_exchange_weak(now, rank, std::memory_order_relaxed)) {
        }
    });
    parallelFor(seeds.size(), [&](std::size_t c) { seeds[c] = static_cast<int>(least[c] & 0xffffffffu); });
    return seeds;
}

// Each component is one tree grown from its seed and pruned alone, so the
// components share out over the threads with the links of a single pass.
void buildPass(const TriangleMesh& mesh, LinePass pass)
{
    const MarkedComponents components = markedComponents(mesh, pass.marks);
    const std::vector<int> seeds = componentSeeds(pass, components);
    std::vector<char> visited(pass.marks.size(), 0);
    UninitializedVector<int> reported(pass.marks.size());
    const std::size_t weight = seeds.empty() ? 1 : components.members / seeds.size();
    parallelForChunks(chunksFor(seeds.size(), weight), [&](std::size_t, std::size_t begin, std::size_t end) {
        const std::span<const int> some(seeds.data() + begin, end - begin);
        growLineTrees(mesh, pass, some);
        pruneShortBranches(pass, some, visited, reported);
    }, weight);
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
    buildPass(mesh, ridgePass(mesh));
    buildPass(mesh, ravinePass(mesh));
}

} // namespace polyfold
