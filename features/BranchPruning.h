// Removal of short side branches from feature-line trees.
#pragma once

#include "features/LinePass.h"

#include <span>

namespace polyfold {

// Visits the trees of pass.graph from the vertices of `order` (each tree from
// its first vertex in that order, its seed), depth first. A branch's length
// is the number of vertices on its longest chain. At a vertex with three or
// more links, the branches of list entries 1 .. count - 1 are taken shortest
// first (equal lengths in list order) and all but the last of them are
// examined: those shorter than 2.5 vertices are cut off, their whole subtree
// losing its links. Entry 0, the parent (at the seed, its first child), is
// never cut. The graph must be a forest whose lists start with the parent.
void pruneShortBranches(LinePass& pass, std::span<const int> order);

// The same with the per-vertex scratch given, so that threads can prune
// different trees at once: `visited` 0 for every vertex of the trees (set to
// 1 there), `reported` of any content (overwritten there).
void pruneShortBranches(LinePass& pass, std::span<const int> order, std::span<char> visited, std::span<int> reported);

// Removes the link (p, q) and every link of the subtree below q (the part
// reached from q without passing p); the vertices keep their marks.
void cutBranch(std::vector<PairList>& graph, int p, int q);

} // namespace polyfold
