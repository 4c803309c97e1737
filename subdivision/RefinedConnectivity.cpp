// Refined connectivity from the old rings. Old vertex v keeps its fan: the
// corner of old face f at v becomes the refined corner face of f at v, and each
// ring neighbour x becomes the new vertex on edge v-x. That relabelling is
// one-to-one, and the fan sorter only compares labels for equality and faces
// by index (which the refinement keeps in order), so it would sort the refined
// fan into the same order with the same kind. A new vertex on an inner edge
// lies in three refined faces of each old face on the edge: a closed fan of
// six starting at its lowest face; on a boundary edge, an open fan of three.
#include "subdivision/RefinedConnectivity.h"

#include "subdivision/Subdivider.h"

#include <algorithm>
#include <span>
#include <utility>

namespace polyfold {

namespace {

int cornerOf(const Face& face, int v)
{
    return face[0] == v ? 0 : (face[1] == v ? 1 : (face[2] == v ? 2 : -1));
}

bool validLiveFace(const Face& face, int vertexCount)
{
    for (int k = 0; k < 3; ++k)
        if (face[k] < 0 || face[k] >= vertexCount || face[k] == face[(k + 1) % 3]) return false;
    return true;
}

class Derivation {
public:
    Derivation(const Subdivider& refinement, RefinedConnectivity& out)
        : old_(*refinement.mesh), edgeVertex_(refinement.edgeVertex),
          edgeSource_(refinement.edgeSource), newVertexCount_(refinement.newVertexCount),
          newFaceCount_(refinement.newFaceCount), out_(out)
    {
    }

    bool run();

private:
    // One corner of an old fan: the half-edges of its face leaving and
    // entering the vertex (3 f + k) and the new vertex on the entering one.
    struct FanHalfEdges {
        int leaving;
        int entering;
        int enteringVertex;
    };

    bool shapesMatch() const;
    bool numberFaces();
    bool deriveOldVertex(int v);
    bool deriveEdgeVertex(int e);
    void closeLists(int vertex, VertexKind kind);

    const TriangleMesh& old_;
    const std::vector<std::array<int, 3>>& edgeVertex_;
    const std::vector<int>& edgeSource_;
    const int newVertexCount_;
    const int newFaceCount_;
    RefinedConnectivity& out_;

    int liveFaces_ = 0;
    long long fanCorners_ = 0;     // corners listed by the old fans
    std::vector<int> faceStart_;   // per old face: its first refined face
    // Per new vertex: 3 g + k of the second old face edge holding it, -1 on a boundary edge.
    std::vector<int> partner_;
    std::vector<int> listedBy_;    // per old vertex: the last vertex whose ring listed it
    std::vector<FanHalfEdges> halfEdges_;  // scratch for one fan
    // The refined rings in vertex order: list v is items[starts[v], starts[v + 1]);
    // the item arrays are sized for the most they can hold and filled up to *End_.
    std::vector<int> vertexStarts_, vertexItems_;
    std::vector<int> faceStarts_, faceItems_;
    std::size_t vertexEnd_ = 0, faceEnd_ = 0;
};

bool Derivation::shapesMatch() const
{
    const int vertexCount = old_.vertexCount, faceCount = old_.faceCount;
    return old_.vertexRing.elementCount() == vertexCount &&
           old_.faceRing.elementCount() == vertexCount &&
           static_cast<int>(old_.vertexKind.size()) == vertexCount &&
           static_cast<int>(old_.faces.size()) == faceCount &&
           static_cast<int>(edgeVertex_.size()) == faceCount &&
           static_cast<int>(edgeSource_.size()) == newVertexCount_ - vertexCount &&
           newFaceCount_ >= faceCount;
}

// Validates the old faces, numbers their refined faces and writes the
// neighbours inside each split face: corner face k meets the middle face
// across its edge 1, the middle face meets corner face k + 1 across its edge k.
bool Derivation::numberFaces()
{
    const int vertexCount = old_.vertexCount;
    faceStart_.resize(old_.faceCount);
    std::array<int, 3>* const neighbours = out_.faceNeighbours.data();
    int next = 0;
    for (int f = 0; f < old_.faceCount; ++f) {
        faceStart_[f] = next;
        const Face& face = old_.faces[f];
        if (face[0] < 0) {
            if (face != Face{-1, -1, -1} || next >= newFaceCount_) return false;
            neighbours[next++] = {-1, -1, -1};
            continue;
        }
        if (!validLiveFace(face, vertexCount) || next + 4 > newFaceCount_) return false;
        for (int e : edgeVertex_[f])
            if (e < vertexCount || e >= newVertexCount_) return false;
        for (int k = 0; k < 3; ++k) neighbours[next + k][1] = next + 3;
        neighbours[next + 3] = {next + 1, next + 2, next};
        next += 4;
        ++liveFaces_;
    }
    return next == newFaceCount_;
}

void Derivation::closeLists(int vertex, VertexKind kind)
{
    vertexStarts_[vertex + 1] = static_cast<int>(vertexEnd_);
    faceStarts_[vertex + 1] = static_cast<int>(faceEnd_);
    out_.vertexKind[vertex] = kind;
}

// Checks that v's rings are the ones the generic builder gives its corners (a
// proper fan over every corner of v, a closed one starting at its lowest face),
// then writes the relabelled fan and the refined neighbours across the halves
// of v's edges next to v.
bool Derivation::deriveOldVertex(int v)
{
    const std::span<const int> ring = old_.vertexRing[v];
    const std::span<const int> fan = old_.faceRing[v];
    const VertexKind kind = old_.vertexKind[v];
    const int n = static_cast<int>(fan.size());
    if (kind == VertexKind::NonManifold) {
        if (n != 0 || !ring.empty()) return false;
        closeLists(v, VertexKind::NonManifold);
        return true;
    }
    if ((kind != VertexKind::Interior && kind != VertexKind::Boundary) || n == 0) return false;
    const int ringSize = kind == VertexKind::Interior ? n : n + 1;
    if (static_cast<int>(ring.size()) != ringSize) return false;

    int* const refinedFan = faceItems_.data() + faceEnd_;
    int* const refinedRing = vertexItems_.data() + vertexEnd_;
    halfEdges_.resize(n);
    int lowest = fan[0];
    for (int i = 0; i < n; ++i) {
        const int f = fan[i], x = ring[i];
        const int y = i + 1 < ringSize ? ring[i + 1] : ring[0];
        if (f < 0 || f >= old_.faceCount || x < 0 || x >= old_.vertexCount || listedBy_[x] == v)
            return false;
        listedBy_[x] = v;
        const Face& face = old_.faces[f];
        const int k = cornerOf(face, v);
        const int k1 = k == 2 ? 0 : k + 1, k2 = k == 0 ? 2 : k - 1;
        if (k < 0 || face[k1] != x || face[k2] != y) return false;
        refinedFan[i] = faceStart_[f] + k;
        refinedRing[i] = edgeVertex_[f][k];
        halfEdges_[i] = {3 * f + k, 3 * f + k2, edgeVertex_[f][k2]};
        lowest = std::min(lowest, f);
    }
    if (kind == VertexKind::Interior && lowest != fan[0]) return false;
    if (kind == VertexKind::Boundary) {
        const int last = ring[n];
        if (last < 0 || last >= old_.vertexCount || listedBy_[last] == v) return false;
        listedBy_[last] = v;
        refinedRing[n] = halfEdges_[n - 1].enteringVertex;
    }
    fanCorners_ += n;

    // Consecutive faces i, j share the edge from v to ring[j]: the same new
    // vertex must sit on it in both, and their corner faces at v meet there.
    const int links = kind == VertexKind::Interior ? n : n - 1;
    const int oldCount = old_.vertexCount;
    std::array<int, 3>* const neighbours = out_.faceNeighbours.data();
    for (int i = 0; i < links; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const FanHalfEdges& here = halfEdges_[i];
        const int e = here.enteringVertex;
        if (e != refinedRing[j]) return false;
        const int leaving = halfEdges_[j].leaving;
        const int source = edgeSource_[e - oldCount];
        if (source != here.entering && source != leaving) return false;
        partner_[e - oldCount] = source == here.entering ? leaving : here.entering;
        neighbours[refinedFan[i]][2] = refinedFan[j];
        neighbours[refinedFan[j]][0] = refinedFan[i];
    }
    if (kind == VertexKind::Boundary) {
        neighbours[refinedFan[0]][0] = -1;
        neighbours[refinedFan[n - 1]][2] = -1;
    }
    faceEnd_ += n;
    vertexEnd_ += ringSize;
    closeLists(v, kind);
    return true;
}

// The new vertex e on edge a-b of its source face f (corner k = a): corner face
// of b, middle face, corner face of a, then the same three of the face across.
bool Derivation::deriveEdgeVertex(int e)
{
    const int oldCount = old_.vertexCount;
    const int source = edgeSource_[e - oldCount];
    const int f = source / 3, k = source % 3;
    if (f < 0 || f >= old_.faceCount || edgeVertex_[f][k] != e) return false;
    const Face& face = old_.faces[f];
    const std::array<int, 3>& split = edgeVertex_[f];
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    int* const refinedFan = faceItems_.data() + faceEnd_;
    int* const refinedRing = vertexItems_.data() + vertexEnd_;
    const int across = partner_[e - oldCount];
    const std::size_t faces = across < 0 ? 3 : 6, neighbours = across < 0 ? 4 : 6;
    if (faceEnd_ + faces > faceItems_.size() || vertexEnd_ + neighbours > vertexItems_.size())
        return false;
    if (across < 0) {
        refinedFan[0] = faceStart_[f] + k1;
        refinedFan[1] = faceStart_[f] + 3;
        refinedFan[2] = faceStart_[f] + k;
        refinedRing[0] = face[k1];
        refinedRing[1] = split[k1];
        refinedRing[2] = split[k2];
        refinedRing[3] = face[k];
        faceEnd_ += faces;
        vertexEnd_ += neighbours;
        closeLists(e, VertexKind::Boundary);
        return true;
    }
    const int g = across / 3, kg = across % 3;
    const Face& other = old_.faces[g];
    const std::array<int, 3>& otherSplit = edgeVertex_[g];
    const int g1 = (kg + 1) % 3, g2 = (kg + 2) % 3;
    if (other[g2] == face[k2]) return false;
    const std::array<int, 6> fan = {faceStart_[f] + k1, faceStart_[f] + 3, faceStart_[f] + k,
                                    faceStart_[g] + g1, faceStart_[g] + 3, faceStart_[g] + kg};
    const std::array<int, 6> ring = {face[k1], split[k1], split[k2], face[k], otherSplit[g1], otherSplit[g2]};
    const int start = static_cast<int>(std::min_element(fan.begin(), fan.end()) - fan.begin());
    for (int i = 0; i < 6; ++i) {
        const int at = start + i < 6 ? start + i : start + i - 6;
        refinedFan[i] = fan[at];
        refinedRing[i] = ring[at];
    }
    faceEnd_ += faces;
    vertexEnd_ += neighbours;
    closeLists(e, VertexKind::Interior);
    return true;
}

bool Derivation::run()
{
    if (!shapesMatch()) return false;
    out_.faceNeighbours.resize(newFaceCount_);
    if (!numberFaces()) return false;

    // Every refined face has three corners; a boundary vertex lists one
    // neighbour more than it has faces.
    const std::size_t corners = static_cast<std::size_t>(12) * liveFaces_;
    vertexItems_.resize(corners + newVertexCount_);
    faceItems_.resize(corners);
    vertexStarts_.assign(newVertexCount_ + 1, 0);
    faceStarts_.assign(newVertexCount_ + 1, 0);
    out_.vertexKind.resize(newVertexCount_);
    partner_.assign(newVertexCount_ - old_.vertexCount, -1);
    listedBy_.assign(old_.vertexCount, -1);
    for (int v = 0; v < old_.vertexCount; ++v)
        if (!deriveOldVertex(v)) return false;
    if (fanCorners_ != 3LL * liveFaces_) return false;
    for (int e = old_.vertexCount; e < newVertexCount_; ++e)
        if (!deriveEdgeVertex(e)) return false;
    if (faceEnd_ != corners) return false;
    vertexItems_.resize(vertexEnd_);
    out_.vertexRing.fillInOrder(std::move(vertexStarts_), std::move(vertexItems_));
    out_.faceRing.fillInOrder(std::move(faceStarts_), std::move(faceItems_));
    return true;
}

} // namespace

bool deriveRefinedConnectivity(const Subdivider& refinement, RefinedConnectivity& out)
{
    if (refinement.mesh == nullptr) return false;
    return Derivation(refinement, out).run();
}

} // namespace polyfold
