// Breadth-first growth of feature-line trees from the most strongly curved
// vertices (Moore 1959), children queued cheapest first.
#include "features/LineGrowth.h"

#include "features/SmallStableSort.h"

#include <vector>

namespace polyfold {

namespace {

struct Reached {
    double cost;
    int vertex;
};

} // namespace

void growLineTrees(const TriangleMesh& mesh, LinePass& pass, std::span<const int> order)
{
    std::vector<int> queue;
    std::vector<Reached> reached;
    for (const int seed : order) {
        // A non-empty list means an earlier tree already reached this vertex, so it cannot seed
        // another.
        if (!pass.graph[seed].empty()) continue;
        const double seedCurvature = pass.curvature[seed];
        queue.assign(1, seed);
        // Indexing is needed because the queue grows inside the loop, which could invalidate
        // iterators.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int u = queue[head];
            reached.clear();
            for (const int w : mesh.vertexRing[u]) {
                // Linking w at once fills its list, so no later vertex can claim it and no cycle
                // forms. The same test skips the parent of u.
                if (!pass.marks[w] || !pass.graph[w].empty()) continue;
                reached.push_back({edgeCost(mesh, pass, u, w, seedCurvature), w});
                linkVertices(pass.graph, u, w);
            }
            // Only the children of one vertex are sorted among themselves; the queue as a whole
            // stays breadth-first.
            smallStableSort(reached, [](const Reached& a, const Reached& b) { return a.cost < b.cost; });
            for (const Reached& r : reached) queue.push_back(r.vertex);
        }
    }
}

} // namespace polyfold
