// Per-vertex line graphs (ridge, ravine and crease lines): vertex v's list
// holds one (neighbour, -1) pair per graph edge at v, so every edge is stored
// at both of its ends.
#pragma once

#include "mesh/PairList.h"
#include "mesh/UninitializedVector.h"

#include <span>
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

using Link = std::pair<int, int>;

// Replaces the graph by `vertexCount` lists holding the links, each at both
// of its ends, in the order given: the lists resetLineGraph followed by
// linkInGraph(graph, u, w) for each link in turn make, filled on every core.
void setLineGraph(std::vector<PairList>& graph, int vertexCount, std::span<const Link> links);

// The links as a flat adjacency table: vertex v's neighbours, in link order,
// are neighbour[start[v], start[v + 1]); each link is listed at both ends.
struct LinkAdjacency {
    UninitializedVector<int> start;
    UninitializedVector<int> neighbour;

    LinkAdjacency(int vertexCount, std::span<const Link> links);
    std::span<const int> of(int v) const
    {
        return {neighbour.data() + start[v], static_cast<std::size_t>(start[v + 1] - start[v])};
    }
    bool contains(int v, int x) const;
};

// Every edge once as (u, w) with u < w, sorted; loops and repeated entries
// are left out.
std::vector<std::pair<int, int>> lineGraphEdges(const std::vector<PairList>& graph);

} // namespace polyfold
