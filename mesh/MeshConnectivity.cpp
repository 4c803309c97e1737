// Vertex rings, vertex kinds and face neighbours built from the face array.
#include "mesh/TriangleMesh.h"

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

// Chains the corners in place so that each one's next is the previous one's prev, then stores
// faces and neighbours in that order. Corners (1, 2), (3, 1), (2, 3), written as next and prev,
// become (1, 2), (2, 3), (3, 1): closed, so Interior with ring 1, 2, 3. Without (3, 1) the fan is
// open and Boundary, with the same ring.
VertexKind orderVertexFan(std::span<FanCorner> corners, int vertex, RingTable& vertexRing,
                          RingTable& faceRing)
{
    const int n = static_cast<int>(corners.size());
    if (n == 0) {
        vertexRing.assign(vertex, {});
        faceRing.assign(vertex, {});
        return VertexKind::NonManifold;
    }

    ScratchInts predecessors(n);
    countPredecessors(corners, predecessors);
    int start = -1;
    // A corner without a predecessor begins an open fan. If there are several, the last is taken
    // and the others clear unique below.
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
        // After a gap the chain restarts from corner i; no corner is dropped, so faceRing still
        // gets every face.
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

    // Two entries per corner are the most needed, in the NonManifold case; Boundary takes n + 1
    // and Interior n.
    ScratchInts list(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) list[i] = corners[i].face;
    faceRing.assign(vertex, {list.data(), static_cast<std::size_t>(n)});

    int length = 0;
    if (kind == VertexKind::NonManifold) {
        for (const FanCorner& c : corners) {
            list[length++] = c.next;
            list[length++] = c.prev;
        }
    } else {
        for (const FanCorner& c : corners) list[length++] = c.next;
        if (kind == VertexKind::Boundary) list[length++] = corners[n - 1].prev;
    }
    vertexRing.assign(vertex, {list.data(), static_cast<std::size_t>(length)});
    return kind;
}

void TriangleMesh::buildConnectivity()
{
    markChanged();
    localityOrder.reset();
    // A face with an index out of range or a repeated corner becomes all -1, so later loops need
    // to test only its first corner.
    for (Face& f : faces) {
        for (int k = 0; k < 3; ++k) {
            if (f[k] < 0 || f[k] >= vertexCount) f = {-1, -1, -1};
            if (f[k] == f[(k + 1) % 3]) f = {-1, -1, -1};
        }
    }

    std::vector<int> cornerStart(vertexCount + 1, 0);
    for (const Face& f : faces)
        if (f[0] >= 0)
            for (int k = 0; k < 3; ++k) ++cornerStart[f[k] + 1];
    // Counts sit one slot ahead, so summing in place yields the starts: 2, 0 and 3 corners give 0,
    // 2, 2, 5.
    for (int v = 0; v < vertexCount; ++v) cornerStart[v + 1] += cornerStart[v];

    std::vector<FanCorner> corners(cornerStart[vertexCount]);
    // These are moving write positions; cornerStart itself is needed unchanged to cut the spans
    // below.
    std::vector<int> fill(cornerStart.begin(), cornerStart.end() - 1);
    for (int fi = 0; fi < faceCount; ++fi) {
        const Face& f = faces[fi];
        if (f[0] < 0) continue;
        for (int k = 0; k < 3; ++k)
            corners[fill[f[k]]++] = {f[(k + 1) % 3], f[(k + 2) % 3], fi};
    }

    // The vertex-meet lists describe the old faces' adjacency.
    vertexMeetFaces.clear();
    vertexRing.reset(vertexCount, corners.size() + vertexCount);
    faceRing.reset(vertexCount, corners.size());
    vertexKind.assign(vertexCount, VertexKind::NonManifold);
    for (int v = 0; v < vertexCount; ++v) {
        std::span<FanCorner> mine(corners.data() + cornerStart[v],
                                  static_cast<std::size_t>(cornerStart[v + 1] - cornerStart[v]));
        vertexKind[v] = orderVertexFan(mine, v, vertexRing, faceRing);
    }
}

// Needs the rings and kinds from buildConnectivity. Consecutive faces in an ordered fan share an
// edge at v; entries that no fan reaches stay -1, such as those of deleted faces.
void TriangleMesh::buildFaceNeighbours()
{
    markChanged();
    faceNeighbours.assign(faceCount, {-1, -1, -1});
    if (vertexRing.absent()) return;
    for (int v = 0; v < vertexCount; ++v) {
        const VertexKind kind = vertexKind[v];
        if (kind == VertexKind::NonManifold) continue;
        const std::span<const int> fr = faceRing[v];
        const std::span<const int> vr = vertexRing[v];
        const int m = static_cast<int>(fr.size());
        const int pairs = kind == VertexKind::Interior ? m : m - 1;
        for (int i = 0; i < pairs; ++i) {
            const int f = fr[i];
            const int g = fr[(i + 1) % m];
            // Only f's side is written here, as the fan at the edge's other end normally writes
            // g's.
            faceNeighbours[f][enteringEdge(faces[f], v)] = g;
            const int otherEnd = kind == VertexKind::Interior ? vr[(i + 1) % m] : vr[i + 1];
            // A NonManifold end is skipped by the outer loop, so g's side has to be written from
            // this end.
            if (vertexKind[otherEnd] == VertexKind::NonManifold)
                faceNeighbours[g][leavingEdge(faces[g], v)] = f;
        }
    }
}

} // namespace polyfold
