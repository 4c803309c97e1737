// Per-vertex line graphs (ridge, ravine and crease lines): vertex v's list
// holds one (neighbour, -1) pair per graph edge at v, so every edge is stored
// at both of its ends.
#pragma once

#include "mesh/PairList.h"

#include <utility>
#include <vector>

namespace polyfold {

// Replaces the graph by `vertexCount` empty lists.
inline void resetLineGraph(std::vector<PairList>& graph, int vertexCount)
{
    graph.assign(static_cast<std::size_t>(vertexCount), PairList{});
}

// Adds the edge u-w at both of its ends.
inline void linkInGraph(std::vector<PairList>& graph, int u, int w)
{
    graph[u].append(w, -1);
    graph[w].append(u, -1);
}

inline bool hasNeighbour(const PairList& list, int x)
{
    for (const IntPair& p : list)
        if (p.first == x) return true;
    return false;
}

// Every edge once as (u, w) with u < w, sorted; loops and repeated entries
// are left out.
std::vector<std::pair<int, int>> lineGraphEdges(const std::vector<PairList>& graph);

} // namespace polyfold
