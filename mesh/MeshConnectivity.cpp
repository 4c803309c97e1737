// Vertex rings, vertex kinds and face neighbours built from the face array.
#include "mesh/TriangleMesh.h"

#include "mesh/Parallel.h"
#include "mesh/KeySort.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace polyfold {

namespace {

// Entry of face f for the edge that enters vertex v (from the corner before v).
int enteringEdge(const Face& f, int v)
{
    // Entry k is the edge from corner k to the one after it: in face (5, 8, 9), vertex 8 is
    // entered by entry 0 and left by entry 1. v must be a corner, as the last case is not checked.
    return f[0] == v ? 2 : (f[1] == v ? 0 : 1);
}

// Entry of face f for the edge that leaves vertex v.
int leavingEdge(const Face& f, int v)
{
    return f[0] == v ? 0 : (f[1] == v ? 1 : 2);
}

// A small int buffer on the stack, on the heap for unusually high valences.
class ScratchInts {
public:
    // Members are built in declaration order, so heap_ must stay declared before data_, which may
    // point into it.
    explicit ScratchInts(std::size_t n) : heap_(n > kInline ? n : 0), data_(n > kInline ? heap_.data() : inline_) {}
    int& operator[](std::size_t i) { return data_[i]; }
    int* data() { return data_; }

private:
    static constexpr std::size_t kInline = 64;
    int inline_[kInline];
    std::vector<int> heap_;
    int* data_;
};

// predecessors[i]: how many corners j have prev(j) = next(i). The counts
// belong to the corners, not to positions, so they survive the sorting. Small
// fans are scanned pairwise; large ones (the poles of a latitude-longitude
// sphere) look the values up in their sorted prev values instead.
void countPredecessors(std::span<const FanCorner> corners, ScratchInts& predecessors)
{
    constexpr int pairwiseLimit = 16;
    const int n = static_cast<int>(corners.size());
    if (n <= pairwiseLimit) {
        for (int i = 0; i < n; ++i) {
            int count = 0;
            for (int j = 0; j < n; ++j) count += corners[j].prev == corners[i].next;
            predecessors[i] = count;
        }
        return;
    }
    ScratchInts prevs(n);
    for (int i = 0; i < n; ++i) prevs[i] = corners[i].prev;
    int* const sorted = prevs.data();
    std::sort(sorted, sorted + n);
    for (int i = 0; i < n; ++i) {
        // The width of the equal range is the count: sorted prev values 2, 4, 4, 7 and next 4 give
        // 2, as the pairwise scan would.
        const auto [first, last] = std::equal_range(sorted, sorted + n, corners[i].next);
        predecessors[i] = static_cast<int>(last - first);
    }
}

} // namespace

VertexKind orderVertexFan(std::span<FanCorner> corners, int* faceOut, int* vertexOut, int& vertexLength)
{
    const int n = static_cast<int>(corners.size());
    vertexLength = 0;
    if (n == 0) return VertexKind::NonManifold;

    ScratchInts predecessors(n);
    countPredecessors(corners, predecessors);
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (predecessors[i] == 0) start = i;
    const bool open = start >= 0;
    bool unique = true;
    for (int i = 0; i < n; ++i)
        if (i != start && predecessors[i] != 1) unique = false;
    if (open) std::swap(corners[0], corners[start]);

    bool broke = false;
    for (int i = 1; i < n; ++i) {
        const int wanted = corners[i - 1].prev;
        int match = -1;
        for (int j = i; j < n; ++j)
            if (corners[j].next == wanted) { match = j; break; }
        if (match < 0) { broke = true; continue; }
        std::swap(corners[i], corners[match]);
    }

    VertexKind kind = VertexKind::NonManifold;
    if (!broke && unique) {
        if (!open)
            kind = corners[0].next == corners[n - 1].prev ? VertexKind::Interior : VertexKind::NonManifold;
        else
            kind = VertexKind::Boundary;
    }

    for (int i = 0; i < n; ++i) faceOut[i] = corners[i].face;
    int length = 0;
    if (kind == VertexKind::NonManifold) {
        for (const FanCorner& c : corners) {
            vertexOut[length++] = c.next;
            vertexOut[length++] = c.prev;
        }
    } else {
        for (const FanCorner& c : corners) vertexOut[length++] = c.next;
        if (kind == VertexKind::Boundary) vertexOut[length++] = corners[n - 1].prev;
    }
    vertexLength = length;
    return kind;
}

// Corners are grouped by vertex in face order on every core (a stable
// counting sort), each vertex orders its fan, and the rings are joined by
// prefix sums over their lengths.
void TriangleMesh::buildConnectivity()
{
    markChanged();
    localityOrder.reset();
    const std::size_t n = static_cast<std::size_t>(vertexCount);
    parallelFor(faces.size(), [&](std::size_t fi) {
        Face& f = faces[fi];
        for (int k = 0; k < 3; ++k) {
            if (f[k] < 0 || f[k] >= vertexCount) f = {-1, -1, -1};
            if (f[k] == f[(k + 1) % 3]) f = {-1, -1, -1};
        }
    });
    RingTable::Items cornerStart;
    UninitializedVector<FanCorner> corners;
    sortByKey<FanCorner>(
        faces.size(), n,
        [&](std::size_t fi, auto&& sink) {
            const Face& f = faces[fi];
            if (f[0] < 0) return;
            for (int k = 0; k < 3; ++k)
                sink(static_cast<std::size_t>(f[k]), FanCorner{f[(k + 1) % 3], f[(k + 2) % 3], static_cast<int>(fi)});
        },
        cornerStart, corners);
    const std::size_t total = corners.size();

    // Each vertex's ring first goes to a slot of twice its corner count.
    RingTable::Items faceItems(total), ringSlots(2 * total), ringStart(n + 1);
    vertexKind.resize(n);
    parallelFor(n, [&](std::size_t v) {
        const std::size_t first = static_cast<std::size_t>(cornerStart[v]);
        const std::span<FanCorner> mine(corners.data() + first, static_cast<std::size_t>(cornerStart[v + 1]) - first);
        int length = 0;
        vertexKind[v] = orderVertexFan(mine, faceItems.data() + first, ringSlots.data() + 2 * first, length);
        ringStart[v] = length;
    });
    corners = {};
    exclusivePrefixSum(std::span<int>(ringStart));
    RingTable::Items ringItems(static_cast<std::size_t>(ringStart[n]));
    parallelFor(n, [&](std::size_t v) {
        const int* from = ringSlots.data() + 2 * static_cast<std::size_t>(cornerStart[v]);
        std::copy(from, from + (ringStart[v + 1] - ringStart[v]), ringItems.data() + ringStart[v]);
    });
    ringSlots = {};

    // The vertex-meet lists describe the old faces' adjacency.
    vertexMeetFaces.clear();
    vertexRing.fillInOrder(std::move(ringStart), std::move(ringItems));
    faceRing.fillInOrder(std::move(cornerStart), std::move(faceItems));
}

// Each face edge is written by one vertex only: the vertex it enters, or,
// when that one is non-manifold, the vertex it leaves; so the vertices share
// out over the threads.
void TriangleMesh::buildFaceNeighbours()
{
    markChanged();
    faceNeighbours.resize(static_cast<std::size_t>(faceCount));
    parallelFor(faceNeighbours.size(), [&](std::size_t f) { faceNeighbours[f] = {-1, -1, -1}; });
    if (vertexRing.absent()) return;
    parallelFor(static_cast<std::size_t>(vertexCount), [&](std::size_t vertex) {
        const int v = static_cast<int>(vertex);
        const VertexKind kind = vertexKind[v];
        if (kind == VertexKind::NonManifold) return;
        const std::span<const int> fr = faceRing[v];
        const std::span<const int> vr = vertexRing[v];
        const int m = static_cast<int>(fr.size());
        const int pairs = kind == VertexKind::Interior ? m : m - 1;
        for (int i = 0; i < pairs; ++i) {
            const int f = fr[i];
            const int g = fr[(i + 1) % m];
            faceNeighbours[f][enteringEdge(faces[f], v)] = g;
            const int otherEnd = kind == VertexKind::Interior ? vr[(i + 1) % m] : vr[i + 1];
            if (vertexKind[otherEnd] == VertexKind::NonManifold)
                faceNeighbours[g][leavingEdge(faces[g], v)] = f;
        }
    });
}

} // namespace polyfold
