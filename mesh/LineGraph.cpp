/*
 * Turns a list of links into per-vertex neighbour lists, and such lists back into sorted edges.
 * The links pass through a stable sort keyed by vertex into one flat table, from which
 * setLineGraph fills each vertex's list independently. Link ends must lie in 0 .. vertexCount - 1,
 * as they are used as keys unchecked.
 */
#include "mesh/LineGraph.h"

#include "mesh/KeySort.h"
#include "mesh/Parallel.h"

#include <algorithm>

namespace polyfold {

LinkAdjacency::LinkAdjacency(int vertexCount, std::span<const Link> links)
{
    sortByKey<int>(
        links.size(), static_cast<std::size_t>(vertexCount),
        [&](std::size_t i, auto&& sink) {
            // Links (0, 2) and (2, 1) on three vertices give start 0, 1, 2, 4 and neighbour 2, 2,
            // 0, 1.
            sink(static_cast<std::size_t>(links[i].first), links[i].second);
            sink(static_cast<std::size_t>(links[i].second), links[i].first);
        },
        start, neighbour);
}

bool LinkAdjacency::contains(int v, int x) const
{
    for (const int y : of(v))
        if (y == x) return true;
    return false;
}

void setLineGraph(std::vector<PairList>& graph, int vertexCount, std::span<const Link> links)
{
    const LinkAdjacency adjacency(vertexCount, links);
    if (graph.size() != static_cast<std::size_t>(vertexCount)) {
        graph.clear();
        graph.resize(static_cast<std::size_t>(vertexCount));
    }
    parallelFor(static_cast<std::size_t>(vertexCount), [&](std::size_t v) {
        PairList& list = graph[v];
        list.clear();
        const std::span<const int> entries = adjacency.of(static_cast<int>(v));
        list.reserve(static_cast<int>(entries.size()));
        for (const int x : entries) list.append(x, -1);
    });
}

std::vector<std::pair<int, int>> lineGraphEdges(const std::vector<PairList>& graph)
{
    std::vector<std::pair<int, int>> edges;
    const int n = static_cast<int>(graph.size());
    // Only the lower end of an edge reports it; a loop has p.first equal to u and fails the test.
    for (int u = 0; u < n; ++u)
        for (const IntPair& p : graph[u])
            if (p.first > u) edges.emplace_back(u, p.first);
    // unique drops only adjacent equals, so the sort must come first.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

} // namespace polyfold
