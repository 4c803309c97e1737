// Cheapest admissible path from a loose end of a line piece to a loose end of
// another piece, over the mesh edges.
#pragma once

#include "features/IndexedMinHeap.h"
#include "features/LinePass.h"
#include "features/PieceLabels.h"

#include <vector>

namespace polyfold {

struct PathRules {
    double weakThreshold = 0.0;  // path vertices must pass the family's weak test
    float maxCost = 200.0f;      // the search gives up beyond this distance
};

// Holds the per-vertex distances, predecessors and heap between searches;
// each search resets only what it touched.
class CheapestPathSearch {
public:
    CheapestPathSearch(const TriangleMesh& mesh, const LinePass& pass, const PathRules& rules);

    // Dijkstra from `start` over ring neighbours w that pass the weak test,
    // are not dominated (|k2| <= |k|) and lie outside start's piece, with
    // edgeCost towards the family's target curvature. Succeeds when the
    // cheapest open vertex has degree 0 or 1 (checked before the cost bound);
    // gives up when the heap runs dry or its top costs more than maxCost.
    // Returns the path from that vertex back to `start`, or an empty list.
    std::vector<int> find(int start, const std::vector<int>& degree, const PieceLabels& pieces);

private:
    void expand(int u, int startPiece, const PieceLabels& pieces);
    void reset();

    const TriangleMesh& mesh_;
    const LinePass& pass_;
    PathRules rules_;
    std::vector<float> distance_;
    std::vector<int> predecessor_;
    std::vector<int> touched_;
    // What a search reads of each vertex, side by side: one cache line
    // instead of one per array.
    struct Node {
        double curvature;
        Vec3f position;
        bool admissible;  // passes the weak test and is not dominated
    };
    UninitializedVector<Node> nodes_;
    IndexedMinHeap heap_;
};

} // namespace polyfold
