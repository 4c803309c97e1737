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

// Keeps what one search learns of the vertices it meets (distance,
// predecessor, whether it may pass them) in a small table of its own, so
// searches cost what they touch and several can run at once on one mesh.
class CheapestPathSearch {
public:
    CheapestPathSearch(const TriangleMesh& mesh, const LinePass& pass, const PathRules& rules);
    CheapestPathSearch(const CheapestPathSearch&) = delete;
    CheapestPathSearch& operator=(const CheapestPathSearch&) = delete;

    // Dijkstra from `start` over ring neighbours w that pass the weak test,
    // are not dominated (|k2| <= |k|) and lie outside start's piece, with
    // edgeCost towards the family's target curvature. Succeeds when the
    // cheapest open vertex has degree 0 or 1 (checked before the cost bound);
    // gives up when the heap runs dry or its top costs more than maxCost.
    // Returns the path from that vertex back to `start`, or an empty list.
    std::vector<int> find(int start, std::span<const int> degree, const PieceLabels& pieces);

    // The vertices whose degree or piece the last find read, the start
    // first: each vertex it compared with the start's piece, as ~v when it
    // lay in that piece (the start too). While none of them changes degree
    // and each compares the same, the search would find the same path again.
    void appendReads(std::vector<int>& out) const;

private:
    // Blocked: fails the weak or dominance test; SamePiece: in the start's
    // piece (the start too); Open: may lie on a path.
    enum class Kind : unsigned char { Blocked, SamePiece, Open };
    int slotOf(int v) const;
    int addSlot(int v, Kind kind);
    void place(int slot);
    void expand(int u, const PieceLabels& pieces);
    void reset();

    const TriangleMesh& mesh_;
    const LinePass& pass_;
    PathRules rules_;
    int startPiece_ = PieceLabels::kNoPiece;
    // Per vertex met, in the order met (its slot).
    std::vector<int> vertex_;
    std::vector<float> distance_;
    std::vector<int> predecessor_;  // slot
    std::vector<Kind> kind_;
    std::vector<unsigned> cell_;  // its cell of the table
    // Open addressing over the vertices met: slot + 1, 0 for an empty cell.
    std::vector<int> table_;
    int tableBits_ = 0;
    IndexedMinHeap heap_;  // of slots
};

} // namespace polyfold
