// Breadth-first trees over neighbouring marked vertices.
#pragma once

#include "features/LinePass.h"

#include <span>

namespace polyfold {

// For each vertex s of `order` (marked vertices, strongest first) whose list
// in pass.graph is still empty, grows a tree from s: each dequeued vertex u
// links every marked ring neighbour w with an empty list at once, and those
// new vertices join the queue in increasing edgeCost(u, w, k of s), equal
// costs in ring order. Each vertex is linked once, to the vertex that reached
// it first, which becomes the first entry of its list. The lists must be
// present and empty.
void growLineTrees(const TriangleMesh& mesh, LinePass& pass, std::span<const int> order);

} // namespace polyfold
