/*
 * Flattens per-vertex neighbour lists into one list of distinct edges.
 */
#include "mesh/LineGraph.h"

#include <algorithm>

namespace polyfold {

std::vector<std::pair<int, int>> lineGraphEdges(const std::vector<PairList>& graph)
{
    std::vector<std::pair<int, int>> edges;
    const int n = static_cast<int>(graph.size());
    for (int u = 0; u < n; ++u)
        for (const IntPair& p : graph[u])
            if (p.first > u) edges.emplace_back(u, p.first);
    // Sorting brings repeated pairs together, since std::unique drops only adjacent equals.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

} // namespace polyfold
