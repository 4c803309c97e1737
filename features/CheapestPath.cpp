// Shortest paths by Dijkstra's algorithm (Dijkstra 1959), stopped at the first
// admissible target or at a cost bound; the vertices met are hashed into a
// table by Fibonacci hashing with linear probing (Knuth 1973).
#include "features/CheapestPath.h"

#include <cstdint>

namespace polyfold {

namespace {

constexpr float kUnreached = 1e6f;
constexpr int kFirstTableBits = 8;

// Keeps the top bits of the product modulo 2^32: with 8 bits, vertex 1 hashes to cell 158 and
// vertex 2 to cell 60.
unsigned cellFor(int v, int bits) { return (static_cast<std::uint32_t>(v) * 2654435769u) >> (32 - bits); }

} // namespace

CheapestPathSearch::CheapestPathSearch(const TriangleMesh& mesh, const LinePass& pass, const PathRules& rules)
    : mesh_(mesh),
      pass_(pass),
      rules_(rules),
      table_(std::size_t{1} << kFirstTableBits, 0),
      tableBits_(kFirstTableBits),
      heap_(distance_)
{
}

// Returns -1 for a vertex not yet met. Table entries hold slot + 1 so that 0 can mean empty, and
// probing ends because addSlot keeps the table at most half full.
int CheapestPathSearch::slotOf(int v) const
{
    const unsigned mask = (1u << tableBits_) - 1;
    for (unsigned cell = cellFor(v, tableBits_);; cell = (cell + 1) & mask) {
        const int entry = table_[cell];
        if (entry == 0) return -1;
        if (vertex_[entry - 1] == v) return entry - 1;
    }
}

void CheapestPathSearch::place(int slot)
{
    const unsigned mask = (1u << tableBits_) - 1;
    unsigned cell = cellFor(vertex_[slot], tableBits_);
    while (table_[cell] != 0) cell = (cell + 1) & mask;
    table_[cell] = slot + 1;
    cell_[slot] = cell;
}

int CheapestPathSearch::addSlot(int v, Kind kind)
{
    const int slot = static_cast<int>(vertex_.size());
    vertex_.push_back(v);
    distance_.push_back(kUnreached);
    predecessor_.push_back(slot);
    kind_.push_back(kind);
    cell_.push_back(0);
    // With 256 cells the 128th vertex still fits; the 129th doubles the table to 512, and every
    // slot is placed again because its cell depends on tableBits_.
    if (2 * vertex_.size() <= table_.size()) {
        place(slot);
        return slot;
    }
    ++tableBits_;  // at most half full
    table_.assign(std::size_t{1} << tableBits_, 0);
    for (int s = 0; s <= slot; ++s) place(s);
    return slot;
}

void CheapestPathSearch::reset()
{
    heap_.clear();
    // Clears just the cells in use, so the cost follows the last search and not the table size.
    // Has to run before cell_ is emptied.
    for (const unsigned cell : cell_) table_[cell] = 0;
    vertex_.clear();
    distance_.clear();
    predecessor_.clear();
    kind_.clear();
    cell_.clear();
}

void CheapestPathSearch::expand(int u, const PieceLabels& pieces)
{
    const double target = pass_.targetCurvature();
    const int from = vertex_[u];
    for (const int w : mesh_.vertexRing[from]) {
        int slot = slotOf(w);
        if (slot < 0) {
            // Judged once, when the vertex is first met. Blocked and SamePiece vertices keep a
            // slot so the tests are not repeated, but they never enter the heap.
            const Kind kind = !pass_.passesWeak(w, rules_.weakThreshold) || !pass_.dominates(w) ? Kind::Blocked
                              : pieces.pieceOf(w) == startPiece_                               ? Kind::SamePiece
                                                                                               : Kind::Open;
            slot = addSlot(w, kind);
        }
        if (kind_[slot] != Kind::Open) continue;
        const double d = distance_[u] + edgeCost(mesh_, pass_, from, w, target);
        // Strict, so at equal cost the earlier predecessor stays.
        if (!(d < distance_[slot])) continue;
        distance_[slot] = static_cast<float>(d);
        predecessor_[slot] = u;
        heap_.pushOrDecrease(slot);
    }
}

// Returns the vertices from the target back to start, or an empty path when none is reached.
// Marking start as SamePiece keeps later steps from entering it again.
std::vector<int> CheapestPathSearch::find(int start, std::span<const int> degree, const PieceLabels& pieces)
{
    reset();
    startPiece_ = pieces.pieceOf(start);
    const int first = addSlot(start, Kind::SamePiece);
    distance_[first] = 0.0f;
    expand(first, pieces);
    std::vector<int> path;
    while (!heap_.empty()) {
        const int t = heap_.top();
        const int vertex = vertex_[t];
        // Tested before the cost bound, so a target on top of the heap is accepted even above
        // maxCost, while another vertex above it ends the search.
        if (degree[vertex] == 0 || degree[vertex] == 1) {
            for (int s = t; s != first; s = predecessor_[s]) path.push_back(vertex_[s]);
            path.push_back(start);
            break;
        }
        if (distance_[t] > rules_.maxCost) break;
        heap_.pop();
        expand(t, pieces);
    }
    return path;
}

// Lists the unblocked vertices met by the last find. Those of the start's piece, start included,
// are written as ~v, so vertex 0 becomes -1 and vertex 7 becomes -8, which keeps the two kinds
// apart.
void CheapestPathSearch::appendReads(std::vector<int>& out) const
{
    for (std::size_t slot = 0; slot < vertex_.size(); ++slot)
        if (kind_[slot] != Kind::Blocked) out.push_back(kind_[slot] == Kind::SamePiece ? ~vertex_[slot] : vertex_[slot]);
}

} // namespace polyfold
