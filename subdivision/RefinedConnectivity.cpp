// Refined connectivity from the old rings. Old vertex v keeps its fan: the
// corner of old face f at v becomes the refined corner face of f at v, and each
// ring neighbour x becomes the new vertex on edge v-x. That relabelling is
// one-to-one, and the fan sorter only compares labels for equality and faces
// by index (which the refinement keeps in order), so it would sort the refined
// fan into the same order with the same kind. A new vertex on an inner edge
// lies in three refined faces of each old face on the edge: a closed fan of
// six starting at its lowest face; on a boundary edge, an open fan of three.
// Across each half of an old edge, a refined corner face meets the corner
// face at the same old vertex in the face across.
//
// Three passes, each over elements that write only their own entries, in
// the order of what they write: the old vertices (their refined lists and
// kinds, checking the old rings, faces and edge numbering against each other
// on the way), the new vertices (their lists and kinds) and the old faces
// (the neighbours of their refined faces). Every list's length is known
// before any is written (an old vertex keeps its ring sizes, an edge vertex
// has a fixed fan), so the lists are placed by prefix sums.
#include "subdivision/RefinedConnectivity.h"

#include "mesh/FaceAndVertexNormals.h"
#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"
#include "mesh/UnitVectors.h"
#include "subdivision/Prefetch.h"
#include "subdivision/Subdivider.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <span>
#include <utility>

namespace polyfold {

namespace {

constexpr int kNext[3] = {1, 2, 0};
constexpr int kPrevious[3] = {2, 0, 1};

// The corner of face that is v when one is (callers check face[k] == v),
// always 0, 1 or 2. Without branches: which corner it is follows the data,
// and a branch on it would be mispredicted often.
int cornerOf(const Face& face, int v)
{
    const int k = face[1] == v ? 1 : 0;
    return face[2] == v ? 2 : k;
}

// Rings up to this length are checked for repeats pairwise and have their
// faces sorted on the stack; longer ones use the heap.
constexpr std::size_t kShortRing = 32;

bool hasRepeats(std::span<const int> ring)
{
    if (ring.size() <= kShortRing) {
        bool repeats = false;
        for (std::size_t i = 1; i < ring.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) repeats |= ring[i] == ring[j];
        return repeats;
    }
    std::vector<int> sorted(ring.begin(), ring.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

class Derivation {
public:
    Derivation(const TriangleMesh& old, const Subdivider& refinement, bool withNormals, RefinedConnectivity& out)
        : old_(old), refinement_(refinement), edgeVertex_(refinement.edgeVertex), edgeAcross_(refinement.edgeAcross),
          edgeSource_(refinement.edgeSource), positions_(refinement.newVertices.data()),
          newVertexCount_(refinement.newVertexCount),
          newFaceCount_(refinement.newFaceCount), withNormals_(withNormals), out_(out)
    {
    }

    bool run();

private:
    bool shapesMatch() const;
    bool placeFaces();
    int firstChild(int f) const { return allLive_ ? 4 * f : faceStart_[f]; }
    bool placeLists();
    bool deriveOldVertex(int v);
    void writeOldVertexNormal(int v, std::span<const int> fan, const int* refinedRing, bool closed);
    bool deriveEdgeVertex(int e);
    void writeEdgeVertexNormal(int e, int f, int k, int g, int kg);
    void linkFace(int f);
    void writeFaceNormals(int f);
    // The positions of a live old face's corners and of the new vertices on
    // its edges, and the cross products of its refined faces in the order the
    // refinement writes their corners: (corner j, edge j, edge j - 1), then
    // the middle face (edge 0, edge 1, edge 2).
    struct SplitCorners {
        Vec3f corner[3];
        Vec3f edge[3];
        Vec3d childCross(int j) const
        {
            return j == 3 ? faceCrossProduct(edge[0], edge[1], edge[2])
                          : faceCrossProduct(corner[j], edge[j], edge[kPrevious[j]]);
        }
    };
    SplitCorners splitCorners(int f) const
    {
        const Face& face = old_.faces[f];
        const std::array<int, 3>& split = edgeVertex_[f];
        return {{positions_[face[0]], positions_[face[1]], positions_[face[2]]},
                {positions_[split[0]], positions_[split[1]], positions_[split[2]]}};
    }
    // body(i) for i in [0, n) on every core; false when any call returned false.
    template <typename Body>
    static bool allOf(std::size_t n, Body&& body);

    const TriangleMesh& old_;
    const Subdivider& refinement_;
    const UninitializedVector<std::array<int, 3>>& edgeVertex_;
    const UninitializedVector<std::array<std::int8_t, 3>>& edgeAcross_;
    const UninitializedVector<int>& edgeSource_;
    const Vec3f* positions_;
    const int newVertexCount_;
    const int newFaceCount_;
    const bool withNormals_;
    RefinedConnectivity& out_;

    int liveFaces_ = 0;
    bool allLive_ = true;
    RingTable::Items faceStart_;  // per old face: its first refined face, when some face is deleted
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
    return old_.vertexRing.elementCount() == vertexCount && old_.faceRing.elementCount() == vertexCount &&
           static_cast<int>(old_.vertexKind.size()) == vertexCount &&
           static_cast<int>(old_.faces.size()) == faceCount &&
           static_cast<int>(old_.faceNeighbours.size()) == faceCount &&
           static_cast<int>(edgeVertex_.size()) == faceCount && static_cast<int>(edgeAcross_.size()) == faceCount &&
           static_cast<int>(edgeSource_.size()) == newVertexCount_ - vertexCount && newFaceCount_ >= faceCount &&
           (newFaceCount_ - faceCount) % 3 == 0 && static_cast<int>(refinement_.newFaces.size()) == newFaceCount_ &&
           static_cast<int>(refinement_.newVertices.size()) == newVertexCount_;
}

// A live face splits into four, a deleted one stays one. With every face live
// the refined faces of f start at 4 f; otherwise they are placed by a prefix
// sum, and a deleted face must be (-1, -1, -1). The live faces are checked by
// the fans that list them.
bool Derivation::placeFaces()
{
    liveFaces_ = (newFaceCount_ - old_.faceCount) / 3;
    allLive_ = liveFaces_ == old_.faceCount;
    if (allLive_) return true;
    faceStart_.resize(static_cast<std::size_t>(old_.faceCount) + 1);
    const bool deletedFacesBlank = allOf(old_.faceCount, [&](std::size_t f) {
        const Face& face = old_.faces[f];
        faceStart_[f] = face[0] < 0 ? 1 : 4;
        return face[0] >= 0 || face == Face{-1, -1, -1};
    });
    if (!deletedFacesBlank) return false;
    exclusivePrefixSum(std::span<int>(faceStart_));
    return faceStart_[old_.faceCount] == newFaceCount_;
}

// Every list's length, then their places: an old vertex's refined lists are
// as long as its old ones; a new vertex on an inner edge lists six faces and
// six neighbours, on a boundary edge three faces and four neighbours. The
// fans must fill every corner of the refined faces, the old vertices' fans
// every corner of the live faces once, and each new vertex must be the one
// its source face edge holds.
bool Derivation::placeLists()
{
    const std::size_t corners = static_cast<std::size_t>(12) * liveFaces_;
    if (corners + static_cast<std::size_t>(newVertexCount_) > static_cast<std::size_t>(INT_MAX)) return false;
    out_.vertexStarts.resize(static_cast<std::size_t>(newVertexCount_) + 1);
    out_.faceStarts.resize(static_cast<std::size_t>(newVertexCount_) + 1);
    int* const vertexStarts = out_.vertexStarts.data();
    int* const faceStarts = out_.faceStarts.data();
    const int oldCount = old_.vertexCount;
    parallelFor(oldCount, [&](std::size_t v) {
        vertexStarts[v] = old_.vertexRing.count(static_cast<int>(v));
        faceStarts[v] = old_.faceRing.count(static_cast<int>(v));
    });
    const bool sourcesHoldTheirVertices = allOf(newVertexCount_ - oldCount, [&](std::size_t i) {
        const int source = edgeSource_[i];
        const int f = source / 3, k = source % 3;
        if (source < 0 || f >= old_.faceCount || edgeVertex_[f][k] != oldCount + static_cast<int>(i)) return false;
        const bool inner = edgeAcross_[f][k] >= 0;
        vertexStarts[oldCount + i] = inner ? 6 : 4;
        faceStarts[oldCount + i] = inner ? 6 : 3;
        return true;
    });
    if (!sourcesHoldTheirVertices) return false;
    exclusivePrefixSum(std::span<int>(out_.vertexStarts));
    exclusivePrefixSum(std::span<int>(out_.faceStarts));
    return faceStarts[oldCount] == 3 * liveFaces_ && static_cast<std::size_t>(faceStarts[newVertexCount_]) == corners &&
           static_cast<std::size_t>(vertexStarts[newVertexCount_]) <= corners + static_cast<std::size_t>(newVertexCount_);
}

// Checks that v's rings are the ones the generic builder gives its corners (a
// proper fan over every corner of v, a closed one starting at its lowest face)
// and that consecutive faces of the fan share the new vertex on their common
// edge, numbered from one of them, then writes the relabelled fan. The checks
// are gathered into one flag: their outcome follows the data.
bool Derivation::deriveOldVertex(int v)
{
    const std::span<const int> ring = old_.vertexRing[v];
    const std::span<const int> fan = old_.faceRing[v];
    const VertexKind kind = old_.vertexKind[v];
    const int n = static_cast<int>(fan.size());
    out_.vertexKind[v] = kind;
    if (kind == VertexKind::NonManifold) {
        if (withNormals_) out_.vertexNormals[v] = {};
        return n == 0 && ring.empty();
    }
    if ((kind != VertexKind::Interior && kind != VertexKind::Boundary) || n == 0) return false;
    const int ringSize = kind == VertexKind::Interior ? n : n + 1;
    if (static_cast<int>(ring.size()) != ringSize || hasRepeats(ring)) return false;
    bool valid = true;
    for (int x : ring) valid &= (static_cast<unsigned>(x) < static_cast<unsigned>(old_.vertexCount)) & (x != v);
    for (int f : fan) valid &= static_cast<unsigned>(f) < static_cast<unsigned>(old_.faceCount);
    if (!valid) return false;

    // Per corner: the face's corner at v, and the new vertices on its edges
    // leaving v (into the refined ring) and entering it.
    int* const refinedFan = out_.faceItems.data() + out_.faceStarts[v];
    int* const refinedRing = out_.vertexItems.data() + out_.vertexStarts[v];
    const int oldCount = old_.vertexCount;
    const auto isNewVertex = [&](int e) {
        return static_cast<unsigned>(e - oldCount) < static_cast<unsigned>(newVertexCount_ - oldCount);
    };
    // Per corner: the half-edges of its face leaving and entering v (3 f + k)
    // and the new vertex on the entering one.
    std::array<std::array<int, 3>, kShortRing> onStack;
    std::vector<std::array<int, 3>> onHeap;
    std::array<int, 3>* halfEdges = onStack.data();
    if (fan.size() > kShortRing) {
        onHeap.resize(fan.size());
        halfEdges = onHeap.data();
    }
    int lowest = fan[0];
    for (int i = 0; i < n; ++i) {
        const int f = fan[i], x = ring[i];
        const int y = ring[i + 1 < ringSize ? i + 1 : 0];
        const Face& face = old_.faces[f];
        const int k = cornerOf(face, v);
        const int k2 = kPrevious[k];
        valid &= (face[k] == v) & (face[kNext[k]] == x) & (face[k2] == y);
        const std::array<int, 3>& split = edgeVertex_[f];
        valid &= isNewVertex(split[k]) & isNewVertex(split[k2]);
        refinedFan[i] = firstChild(f) + k;
        refinedRing[i] = split[k];
        halfEdges[i] = {3 * f + k, 3 * f + k2, split[k2]};
        lowest = std::min(lowest, f);
    }
    valid &= kind != VertexKind::Interior || lowest == fan[0];
    if (!valid) return false;

    // Consecutive faces i, j share the edge from v to ring[j]: the new vertex
    // on it in i must be the one in j, numbered from one of them.
    const int links = kind == VertexKind::Interior ? n : n - 1;
    for (int i = 0; i < links; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const int e = halfEdges[i][2];
        const int source = edgeSource_[e - oldCount];
        valid &= (e == refinedRing[j]) & ((source == halfEdges[i][1]) | (source == halfEdges[j][0]));
    }
    if (kind == VertexKind::Boundary) refinedRing[n] = halfEdges[n - 1][2];
    if (valid && withNormals_) writeOldVertexNormal(v, fan, refinedRing, kind == VertexKind::Interior);
    return valid;
}

// Corner face i of v is (v, ring[i], ring[i + 1]) in the refined ring; the
// sum runs over them in the order of their old faces (whose refined faces
// keep that order).
void Derivation::writeOldVertexNormal(int v, std::span<const int> fan, const int* refinedRing, bool closed)
{
    const std::size_t n = fan.size();
    // Face and position in the fan, one key each, sorted by face.
    std::array<std::uint64_t, kShortRing> onStack;
    std::vector<std::uint64_t> onHeap;
    std::uint64_t* order = onStack.data();
    if (n > kShortRing) {
        onHeap.resize(n);
        order = onHeap.data();
    }
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint64_t>(fan[i]) << 32 | i;
    std::sort(order, order + n);
    const Vec3f pv = positions_[v];
    Vec3d sum{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = order[i] & 0xffffffffu;
        const std::size_t after = closed && at + 1 == n ? 0 : at + 1;
        sum += faceCrossProduct(pv, positions_[refinedRing[at]], positions_[refinedRing[after]]);
    }
    out_.vertexNormals[v] = static_cast<Vec3f>(normalized(sum));
}

// The new vertex e on edge a-b of its source face f (corner k = a): corner face
// of b, middle face, corner face of a, then the same three of the face across.
bool Derivation::deriveEdgeVertex(int e)
{
    const int source = edgeSource_[e - old_.vertexCount];
    const int f = source / 3, k = source % 3;
    const Face& face = old_.faces[f];
    const std::array<int, 3>& split = edgeVertex_[f];
    const int k1 = kNext[k], k2 = kPrevious[k];
    const int first = firstChild(f);
    int* const refinedFan = out_.faceItems.data() + out_.faceStarts[e];
    int* const refinedRing = out_.vertexItems.data() + out_.vertexStarts[e];
    const int kg = edgeAcross_[f][k];
    if (kg < 0) {
        refinedFan[0] = first + k1;
        refinedFan[1] = first + 3;
        refinedFan[2] = first + k;
        refinedRing[0] = face[k1];
        refinedRing[1] = split[k1];
        refinedRing[2] = split[k2];
        refinedRing[3] = face[k];
        out_.vertexKind[e] = VertexKind::Boundary;
        if (withNormals_) writeEdgeVertexNormal(e, f, k, -1, -1);
        return true;
    }
    const int g = old_.faceNeighbours[f][k];
    const Face& other = old_.faces[g];
    const std::array<int, 3>& otherSplit = edgeVertex_[g];
    const int g1 = kNext[kg], g2 = kPrevious[kg];
    const int otherFirst = firstChild(g);
    const std::array<int, 6> fan = {first + k1, first + 3, first + k, otherFirst + g1, otherFirst + 3, otherFirst + kg};
    const std::array<int, 6> ring = {face[k1], split[k1], split[k2], face[k], otherSplit[g1], otherSplit[g2]};
    int start = 0;
    for (int i = 1; i < 6; ++i) start = fan[i] < fan[start] ? i : start;
    for (int i = 0; i < 6; ++i) {
        const int at = start + i < 6 ? start + i : start + i - 6;
        refinedFan[i] = fan[at];
        refinedRing[i] = ring[at];
    }
    out_.vertexKind[e] = VertexKind::Interior;
    if (withNormals_) writeEdgeVertexNormal(e, f, k, g, kg);
    return g != f && other[g2] != face[k2];
}

// The refined faces holding e: the corner faces at both ends of its edge and
// the middle face, of f and (unless g is -1) of g, whose entry for the edge
// is kg; added in index order.
void Derivation::writeEdgeVertexNormal(int e, int f, int k, int g, int kg)
{
    const auto addThree = [&](Vec3d& sum, int face, int entry) {
        const SplitCorners p = splitCorners(face);
        const int next = kNext[entry];
        sum += p.childCross(std::min(entry, next));
        sum += p.childCross(std::max(entry, next));
        sum += p.childCross(3);
    };
    Vec3d sum{};
    if (g >= 0 && g < f) addThree(sum, g, kg);
    addThree(sum, f, k);
    if (g > f) addThree(sum, g, kg);
    out_.vertexNormals[e] = static_cast<Vec3f>(normalized(sum));
}

// Corner face k of f meets the middle face across its edge 1; across its
// edges 0 and 2 (halves of old edges k and k - 1) the corner faces at the
// same old vertex in the faces across. The middle face meets corner face
// k + 1 across its edge k. A deleted face stays one face without neighbours.
void Derivation::linkFace(int f)
{
    const int first = firstChild(f);
    std::array<int, 3>* const neighbours = out_.faceNeighbours.data() + first;
    if (withNormals_) writeFaceNormals(f);
    if (old_.faces[f][0] < 0) {
        neighbours[0] = {-1, -1, -1};
        return;
    }
    for (int k = 0; k < 3; ++k) neighbours[k][1] = first + 3;
    neighbours[3] = {first + 1, first + 2, first};
    for (int k = 0; k < 3; ++k) {
        const int kg = edgeAcross_[f][k];
        const int k1 = kNext[k];
        if (kg < 0) {
            neighbours[k][0] = -1;
            neighbours[k1][2] = -1;
            continue;
        }
        const int otherFirst = firstChild(old_.faceNeighbours[f][k]);
        neighbours[k][0] = otherFirst + kNext[kg];
        neighbours[k1][2] = otherFirst + kg;
    }
}

void Derivation::writeFaceNormals(int f)
{
    const int first = firstChild(f);
    Vec3f* const normals = out_.faceNormals.data() + first;
    if (old_.faces[f][0] < 0) {
        normals[0] = {};
        return;
    }
    const SplitCorners p = splitCorners(f);
    unitFloatPair(p.childCross(0), p.childCross(1), normals[0], normals[1]);
    unitFloatPair(p.childCross(2), p.childCross(3), normals[2], normals[3]);
}

bool Derivation::run()
{
    if (!shapesMatch() || !placeFaces() || !placeLists()) return false;
    // Every refined face has three corners; a boundary vertex lists one
    // neighbour more than it has faces.
    const std::size_t corners = static_cast<std::size_t>(12) * liveFaces_;
    out_.vertexItems.resize(corners + newVertexCount_);
    out_.faceItems.resize(corners);
    out_.vertexKind.resize(newVertexCount_);
    if (withNormals_) {
        out_.vertexNormals.resize(newVertexCount_);
        out_.faceNormals.resize(newFaceCount_);
    }
    const int oldCount = old_.vertexCount;
    if (!allOf(oldCount, [&](std::size_t v) {
            // The old faces of a fan further on and their edge vertices.
            if (v + kFetchAhead < static_cast<std::size_t>(oldCount))
                for (const int f : old_.faceRing[static_cast<int>(v) + kFetchAhead]) {
                    prefetch(&old_.faces[f]);
                    prefetch(&edgeVertex_[f]);
                }
            return deriveOldVertex(static_cast<int>(v));
        }))
        return false;
    if (!allOf(newVertexCount_ - oldCount,
               [&](std::size_t i) { return deriveEdgeVertex(oldCount + static_cast<int>(i)); }))
        return false;
    out_.vertexItems.resize(out_.vertexStarts[newVertexCount_]);
    out_.faceNeighbours.resize(newFaceCount_);
    parallelFor(old_.faceCount, [&](std::size_t f) { linkFace(static_cast<int>(f)); });
    return true;
}

} // namespace

bool deriveRefinedConnectivity(const TriangleMesh& old, const Subdivider& refinement, bool withNormals,
                                RefinedConnectivity& out)
{
    return Derivation(old, refinement, withNormals, out).run();
}

} // namespace polyfold
