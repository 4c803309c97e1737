// Vertex rings, vertex kinds and face neighbours built from the face array.
#include "mesh/TriangleMesh.h"

#include <utility>
#include <vector>

namespace polyfold {

namespace {

// Number of corners j with prev(j) equal to `vertex`.
int countPrevEqual(std::span<const FanCorner> corners, int vertex)
{
    int found = 0;
    for (const FanCorner& c : corners) found += c.prev == vertex;
    return found;
}

bool hasPredecessor(std::span<const FanCorner> corners, const FanCorner& corner)
{
    return countPrevEqual(corners, corner.next) > 0;
}

// Entry of face f for the edge that enters vertex v (from the corner before v).
int enteringEdge(const Face& f, int v)
{
    return f[0] == v ? 2 : (f[1] == v ? 0 : 1);
}

// Entry of face f for the edge that leaves vertex v.
int leavingEdge(const Face& f, int v)
{
    return f[0] == v ? 0 : (f[1] == v ? 1 : 2);
}

} // namespace

VertexKind orderVertexFan(std::span<FanCorner> corners, int vertex, RingTable& vertexRing,
                          RingTable& faceRing)
{
    const int n = static_cast<int>(corners.size());
    if (n == 0) {
        vertexRing.assign(vertex, {});
        faceRing.assign(vertex, {});
        return NonManifold;
    }

    int start = -1;
    for (int i = 0; i < n; ++i)
        if (!hasPredecessor(corners, corners[i])) start = i;
    const bool open = start >= 0;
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

    VertexKind kind = NonManifold;
    if (!broke) {
        bool unique = true;
        for (int i = open ? 1 : 0; i < n && unique; ++i)
            unique = countPrevEqual(corners, corners[i].next) == 1;
        if (!open)
            kind = unique && corners[0].next == corners[n - 1].prev ? Interior : NonManifold;
        else
            kind = unique ? Boundary : NonManifold;
    }

    thread_local std::vector<int> scratch;
    scratch.resize(n);
    for (int i = 0; i < n; ++i) scratch[i] = corners[i].face;
    faceRing.assign(vertex, scratch);

    scratch.clear();
    if (kind == NonManifold) {
        for (const FanCorner& c : corners) {
            scratch.push_back(c.next);
            scratch.push_back(c.prev);
        }
    } else {
        for (const FanCorner& c : corners) scratch.push_back(c.next);
        if (kind == Boundary) scratch.push_back(corners[n - 1].prev);
    }
    vertexRing.assign(vertex, scratch);
    return kind;
}

void TriangleMesh::buildConnectivity()
{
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
    for (int v = 0; v < vertexCount; ++v) cornerStart[v + 1] += cornerStart[v];

    std::vector<FanCorner> corners(cornerStart[vertexCount]);
    std::vector<int> fill(cornerStart.begin(), cornerStart.end() - 1);
    for (int fi = 0; fi < faceCount; ++fi) {
        const Face& f = faces[fi];
        if (f[0] < 0) continue;
        for (int k = 0; k < 3; ++k)
            corners[fill[f[k]]++] = {f[(k + 1) % 3], f[(k + 2) % 3], fi};
    }

    vertexRing.reset(vertexCount, corners.size() + vertexCount);
    faceRing.reset(vertexCount, corners.size());
    vertexKind.assign(vertexCount, NonManifold);
    for (int v = 0; v < vertexCount; ++v) {
        std::span<FanCorner> mine(corners.data() + cornerStart[v],
                                  static_cast<std::size_t>(cornerStart[v + 1] - cornerStart[v]));
        vertexKind[v] = orderVertexFan(mine, v, vertexRing, faceRing);
    }
}

void TriangleMesh::buildFaceNeighbours()
{
    faceNeighbours.assign(faceCount, {-1, -1, -1});
    if (vertexRing.absent()) return;
    for (int v = 0; v < vertexCount; ++v) {
        const int kind = vertexKind[v];
        if (kind == NonManifold) continue;
        const std::span<const int> fr = faceRing[v];
        const std::span<const int> vr = vertexRing[v];
        const int m = static_cast<int>(fr.size());
        const int pairs = kind == Interior ? m : m - 1;
        for (int i = 0; i < pairs; ++i) {
            const int f = fr[i];
            const int g = fr[(i + 1) % m];
            faceNeighbours[f][enteringEdge(faces[f], v)] = g;
            const int otherEnd = kind == Interior ? vr[(i + 1) % m] : vr[i + 1];
            if (vertexKind[otherEnd] == NonManifold)
                faceNeighbours[g][leavingEdge(faces[g], v)] = f;
        }
    }
}

} // namespace polyfold
