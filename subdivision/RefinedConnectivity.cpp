// Refined connectivity from the old rings. Old vertex v keeps its fan: the
// corner of old face f at v becomes the refined corner face of f at v, and each
// ring neighbour x becomes the new vertex on edge v-x. That relabelling is
// one-to-one, and the fan sorter only compares labels for equality and faces
// by index (which the refinement keeps in order), so it would sort the refined
// fan into the same order with the same kind. A new vertex on an inner edge
// lies in three refined faces of each old face on the edge: a closed fan of
// six starting at its lowest face; on a boundary edge, an open fan of three.
// Every list's length is known before it is written (an old vertex keeps its
// ring sizes, an edge vertex has a fixed fan), so the lists are placed by
// prefix sums and the vertices derived in parallel, each writing only its own.
#include "subdivision/RefinedConnectivity.h"

#include "mesh/Parallel.h"
#include "subdivision/Subdivider.h"

#include <algorithm>
#include <atomic>
#include <climits>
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

// Rings up to this length are checked for repeats pairwise, longer ones sorted.
constexpr std::size_t kShortRing = 32;

bool hasRepeats(std::span<const int> ring)
{
    if (ring.size() <= kShortRing) {
        for (std::size_t i = 1; i < ring.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (ring[i] == ring[j]) return true;
        return false;
    }
    std::vector<int> sorted(ring.begin(), ring.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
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
    bool linkSplitFace(int f);
    bool placeOldVertexLists();
    bool placeEdgeVertexLists();
    bool deriveOldVertex(int v);
    bool deriveEdgeVertex(int e);
    // body(i) for i in [0, n) on every core; false when any call returned false.
    template <typename Body>
    static bool allOf(std::size_t n, Body&& body);

    const TriangleMesh& old_;
    const UninitializedVector<std::array<int, 3>>& edgeVertex_;
    const UninitializedVector<int>& edgeSource_;
    const int newVertexCount_;
    const int newFaceCount_;
    RefinedConnectivity& out_;

    int liveFaces_ = 0;
    RingTable::Items faceStart_;   // per old face: its first refined face
    // Per new vertex: 3 g + k of the second old face edge holding it, -1 on a
    // boundary edge; written by the vertex its source half-edge leaves.
    std::vector<int> partner_;
    // The refined rings in vertex order: list v is items[starts[v], starts[v + 1]).
    RingTable::Items vertexStarts_, vertexItems_;
    RingTable::Items faceStarts_, faceItems_;
};

template <typename Body>
bool Derivation::allOf(std::size_t n, Body&& body)
{
    std::atomic<bool> failed{false};
    parallelFor(n, [&](std::size_t i) {
        if (!failed.load(std::memory_order_relaxed) && !body(i)) failed.store(true, std::memory_order_relaxed);
    });
    return !failed.load();
}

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

// Numbers the refined faces of every old face, then validates the old faces
// and links the refined faces inside each split one.
bool Derivation::numberFaces()
{
    faceStart_.resize(old_.faceCount);
    long long next = 0;
    for (int f = 0; f < old_.faceCount; ++f) {
        if (next > newFaceCount_) return false;
        faceStart_[f] = static_cast<int>(next);
        next += old_.faces[f][0] < 0 ? 1 : 4;
    }
    if (next != newFaceCount_) return false;
    liveFaces_ = (newFaceCount_ - old_.faceCount) / 3;
    return allOf(old_.faceCount, [&](std::size_t f) { return linkSplitFace(static_cast<int>(f)); });
}

// A deleted face must be (-1, -1, -1) and stays one face without neighbours.
// Inside a split face, corner face k meets the middle face across its edge 1,
// the middle face meets corner face k + 1 across its edge k.
bool Derivation::linkSplitFace(int f)
{
    std::array<int, 3>* const neighbours = out_.faceNeighbours.data();
    const Face& face = old_.faces[f];
    const int first = faceStart_[f];
    if (face[0] < 0) {
        if (face != Face{-1, -1, -1}) return false;
        neighbours[first] = {-1, -1, -1};
        return true;
    }
    if (!validLiveFace(face, old_.vertexCount)) return false;
    for (int e : edgeVertex_[f])
        if (e < old_.vertexCount || e >= newVertexCount_) return false;
    for (int k = 0; k < 3; ++k) neighbours[first + k][1] = first + 3;
    neighbours[first + 3] = {first + 1, first + 2, first};
    return true;
}

// An old vertex's refined lists are as long as its old ones; together its
// fans must list every corner of the live faces once.
bool Derivation::placeOldVertexLists()
{
    const std::size_t corners = static_cast<std::size_t>(12) * liveFaces_;
    if (corners + static_cast<std::size_t>(newVertexCount_) > static_cast<std::size_t>(INT_MAX)) return false;
    vertexStarts_.resize(static_cast<std::size_t>(newVertexCount_) + 1);
    faceStarts_.resize(static_cast<std::size_t>(newVertexCount_) + 1);
    vertexStarts_[0] = faceStarts_[0] = 0;
    std::size_t ringItems = 0, fanItems = 0;
    for (int v = 0; v < old_.vertexCount; ++v) {
        ringItems += static_cast<std::size_t>(old_.vertexRing.count(v));
        fanItems += static_cast<std::size_t>(old_.faceRing.count(v));
        if (fanItems > corners || ringItems > corners + static_cast<std::size_t>(newVertexCount_)) return false;
        vertexStarts_[v + 1] = static_cast<int>(ringItems);
        faceStarts_[v + 1] = static_cast<int>(fanItems);
    }
    return fanItems == static_cast<std::size_t>(3) * liveFaces_;
}

// A new vertex on an inner edge lists six faces and six neighbours, on a
// boundary edge three faces and four neighbours; the fans fill every corner.
bool Derivation::placeEdgeVertexLists()
{
    const std::size_t corners = static_cast<std::size_t>(12) * liveFaces_;
    std::size_t ringItems = vertexStarts_[old_.vertexCount], fanItems = faceStarts_[old_.vertexCount];
    for (int e = old_.vertexCount; e < newVertexCount_; ++e) {
        const bool inner = partner_[e - old_.vertexCount] >= 0;
        ringItems += inner ? 6 : 4;
        fanItems += inner ? 6 : 3;
        if (fanItems > corners) return false;
        vertexStarts_[e + 1] = static_cast<int>(ringItems);
        faceStarts_[e + 1] = static_cast<int>(fanItems);
    }
    return fanItems == corners;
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
    out_.vertexKind[v] = kind;
    if (kind == VertexKind::NonManifold) return n == 0 && ring.empty();
    if ((kind != VertexKind::Interior && kind != VertexKind::Boundary) || n == 0) return false;
    const int ringSize = kind == VertexKind::Interior ? n : n + 1;
    if (static_cast<int>(ring.size()) != ringSize || hasRepeats(ring)) return false;
    for (int x : ring)
        if (x < 0 || x >= old_.vertexCount) return false;

    int* const refinedFan = faceItems_.data() + faceStarts_[v];
    int* const refinedRing = vertexItems_.data() + vertexStarts_[v];
    thread_local std::vector<FanHalfEdges> halfEdges;
    halfEdges.resize(n);
    int lowest = fan[0];
    for (int i = 0; i < n; ++i) {
        const int f = fan[i], x = ring[i];
        const int y = i + 1 < ringSize ? ring[i + 1] : ring[0];
        if (f < 0 || f >= old_.faceCount) return false;
        const Face& face = old_.faces[f];
        const int k = cornerOf(face, v);
        const int k1 = k == 2 ? 0 : k + 1, k2 = k == 0 ? 2 : k - 1;
        if (k < 0 || face[k1] != x || face[k2] != y) return false;
        refinedFan[i] = faceStart_[f] + k;
        refinedRing[i] = edgeVertex_[f][k];
        halfEdges[i] = {3 * f + k, 3 * f + k2, edgeVertex_[f][k2]};
        lowest = std::min(lowest, f);
    }
    if (kind == VertexKind::Interior && lowest != fan[0]) return false;
    if (kind == VertexKind::Boundary) refinedRing[n] = halfEdges[n - 1].enteringVertex;

    // Consecutive faces i, j share the edge from v to ring[j]: the same new
    // vertex must sit on it in both, and their corner faces at v meet there.
    const int links = kind == VertexKind::Interior ? n : n - 1;
    const int oldCount = old_.vertexCount;
    std::array<int, 3>* const neighbours = out_.faceNeighbours.data();
    for (int i = 0; i < links; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const FanHalfEdges& here = halfEdges[i];
        const int e = here.enteringVertex;
        if (e != refinedRing[j]) return false;
        const int leaving = halfEdges[j].leaving;
        const int source = edgeSource_[e - oldCount];
        if (source != here.entering && source != leaving) return false;
        if (source == leaving) partner_[e - oldCount] = here.entering;
        neighbours[refinedFan[i]][2] = refinedFan[j];
        neighbours[refinedFan[j]][0] = refinedFan[i];
    }
    if (kind == VertexKind::Boundary) {
        neighbours[refinedFan[0]][0] = -1;
        neighbours[refinedFan[n - 1]][2] = -1;
    }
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
    int* const refinedFan = faceItems_.data() + faceStarts_[e];
    int* const refinedRing = vertexItems_.data() + vertexStarts_[e];
    const int across = partner_[e - oldCount];
    if (across < 0) {
        refinedFan[0] = faceStart_[f] + k1;
        refinedFan[1] = faceStart_[f] + 3;
        refinedFan[2] = faceStart_[f] + k;
        refinedRing[0] = face[k1];
        refinedRing[1] = split[k1];
        refinedRing[2] = split[k2];
        refinedRing[3] = face[k];
        out_.vertexKind[e] = VertexKind::Boundary;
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
    out_.vertexKind[e] = VertexKind::Interior;
    return true;
}

bool Derivation::run()
{
    if (!shapesMatch()) return false;
    out_.faceNeighbours.resize(newFaceCount_);
    if (!numberFaces() || !placeOldVertexLists()) return false;

    // Every refined face has three corners; a boundary vertex lists one
    // neighbour more than it has faces.
    const std::size_t corners = static_cast<std::size_t>(12) * liveFaces_;
    vertexItems_.resize(corners + newVertexCount_);
    faceItems_.resize(corners);
    out_.vertexKind.resize(newVertexCount_);
    partner_.assign(newVertexCount_ - old_.vertexCount, -1);
    const int oldCount = old_.vertexCount;
    if (!allOf(oldCount, [&](std::size_t v) { return deriveOldVertex(static_cast<int>(v)); })) return false;
    if (!placeEdgeVertexLists()) return false;
    if (!allOf(newVertexCount_ - oldCount,
               [&](std::size_t i) { return deriveEdgeVertex(oldCount + static_cast<int>(i)); }))
        return false;
    vertexItems_.resize(vertexStarts_[newVertexCount_]);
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
