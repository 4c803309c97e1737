// Labels of the line pieces while gaps are closed: which vertices count as
// one piece. They start as the connected components of the marked vertices
// over mesh edges; then single vertices move to other pieces (path vertices,
// which may cut a piece apart) and whole regions change piece (a region being
// the vertices of one label reached from a vertex over mesh edges between
// vertices of that label).
//
// Internally a label is a set of parts, each part a connected set of vertices
// of one label, and no two parts of one label share a mesh edge; so a region
// is exactly one part and changes label in constant time. Cuts are found when
// a vertex leaves, by searching from its neighbours in parallel until all but
// one search have met or run out; edges between parts of different labels are
// kept per part, so parts that come to share a label and an edge are merged.
#pragma once

#include "features/MarkedComponents.h"
#include "mesh/TriangleMesh.h"
#include "mesh/UninitializedVector.h"

#include <utility>
#include <vector>

namespace polyfold {

class PieceLabels {
public:
    // Labels 0, 1, 2, ... in order of each component's lowest vertex index;
    // unmarked vertices have none.
    PieceLabels(const TriangleMesh& mesh, const std::vector<int>& marks);
    // The same from the components of the marks and their members.
    PieceLabels(const TriangleMesh& mesh, const MarkedComponents& components, const ComponentMembers& members);

    static constexpr int kNoPiece = -2;

    int pieceCount() const { return initialPieces_; }
    // The label of v, or kNoPiece.
    int pieceOf(int v) const { return part_[v] < 0 ? kNoPiece : label_[part_[v]]; }

    // v takes the label `piece` (a label some mesh neighbour of v carries).
    void assign(int v, int piece);

    // The region of v (its label's vertices reached from v over mesh edges
    // between them) takes the label `piece`.
    void absorbRegion(int v, int piece);

private:
    PieceLabels(const TriangleMesh& mesh, const MarkedComponents& components);

    using Contact = std::pair<int, int>;  // (vertex of the part, neighbour of another label)

    int newPart(int label);
    void addToPart(int v, int part);
    void removeFromPart(int v);
    int mergeParts(std::vector<int>& parts);
    void recordContacts(int v);
    std::vector<int> splitSeeds(int v, int part) const;
    void splitAfterLeaving(int v, int part);

    const TriangleMesh& mesh_;
    int initialPieces_ = 0;
    UninitializedVector<int> part_;  // per vertex, -1 for none
    UninitializedVector<int> slot_;  // per vertex: its index in members_[part], -1 for none
    std::vector<std::vector<int>> members_;      // per part
    std::vector<int> label_;                     // per part
    std::vector<std::vector<Contact>> contacts_;  // per part; stale entries are dropped when read

    std::vector<int> joining_;  // scratch: the parts that become one
    // Scratch of the cut search.
    UninitializedVector<int> seenStamp_;
    UninitializedVector<int> seenBy_;  // read only where seenStamp_ is the current stamp
    int stamp_ = 0;
};

} // namespace polyfold
