// Pruning of short spurs from a tree by longest-chain branch lengths, as in
// skeleton pruning (Shaked and Bruckstein 1998), without recursion.
#include "features/BranchPruning.h"

#include "features/SmallStableSort.h"

#include <vector>

namespace polyfold {

namespace {

constexpr double kShortestKeptBranch = 2.5;

struct Frame {
    int vertex;
    int parent;     // -1 at the seed
    int nextEntry;  // next list entry to descend into
};

struct Branch {
    int entry;
    int vertex;
    int length;
};

// Called once every child of v is finished: cuts v's short side branches and
// returns the length v reports to its parent.
int finishVertex(std::vector<PairList>& graph, const Frame& frame, std::span<const int> reported,
                 std::vector<Branch>& branches)
{
    const PairList& list = graph[frame.vertex];
    const int count = list.size();
    int sum = 0;
    branches.clear();
    for (int k = 0; k < count; ++k) {
        const int w = list[k].first;
        if (w == frame.parent) continue;
        const int length = 1 + reported[w];
        sum += length;
        if (k > 0) branches.push_back({k, w, length});
    }
    if (count < 3) return sum;
    smallStableSort(branches, [](const Branch& a, const Branch& b) { return a.length < b.length; });
    const int examined = count - 2;
    for (int i = 0; i < examined && i < static_cast<int>(branches.size()); ++i) {
        if (branches[i].length < kShortestKeptBranch) cutBranch(graph, frame.vertex, branches[i].vertex);
        sum -= branches[i].length;
    }
    return sum;
}

} // namespace

void cutBranch(std::vector<PairList>& graph, int p, int q)
{
    // The subtree below q, collected before any list changes.
    std::vector<std::pair<int, int>> stack{{q, p}};  // (vertex, its parent)
    std::vector<int> subtree;
    while (!stack.empty()) {
        const auto [v, parent] = stack.back();
        stack.pop_back();
        subtree.push_back(v);
        for (const IntPair& entry : graph[v])
            if (entry.first != parent) stack.push_back({entry.first, v});
    }
    for (const int v : subtree) graph[v].clear();
    removeNeighbour(graph[p], q);
}

void pruneShortBranches(LinePass& pass, std::span<const int> order)
{
    std::vector<char> visited(pass.graph.size(), 0);
    std::vector<int> reported(pass.graph.size(), 0);
    pruneShortBranches(pass, order, visited, reported);
}

void pruneShortBranches(LinePass& pass, std::span<const int> order, std::span<char> visited, std::span<int> reported)
{
    std::vector<PairList>& graph = pass.graph;
    std::vector<Frame> stack;
    std::vector<Branch> branches;
    for (const int seed : order) {
        if (visited[seed]) continue;
        visited[seed] = 1;
        stack.push_back({seed, -1, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const PairList& list = graph[top.vertex];
            if (top.nextEntry < list.size()) {
                const int w = list[top.nextEntry++].first;
                if (visited[w]) continue;
                visited[w] = 1;
                stack.push_back({w, top.vertex, 0});
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            reported[done.vertex] = finishVertex(graph, done, reported, branches);
        }
    }
}

} // namespace polyfold
