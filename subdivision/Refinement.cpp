// The topological step shared by every scheme: 1-to-4 split of each live
// triangle (Loop 1987), new vertices numbered edge by edge from the face
// with the larger index, refined faces written in old face order.
#include "subdivision/Subdivider.h"

#include "subdivision/RefinedConnectivity.h"
#include "subdivision/RefinedNormals.h"
#include "mesh/FaceAndVertexNormals.h"
#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

namespace polyfold {

namespace {

// Entry k of face `face` whose edge joins u and w (either direction), or -1.
int edgeEntry(const Face& face, int u, int w)
{
    // Both directions are tried because consistently wound neighbours run along their shared edge
    // in opposite directions; for face (4, 7, 9) and the pair 9, 7 the result is 1.
    for (int k = 0; k < 3; ++k) {
        const int p = face[k], q = face[(k + 1) % 3];
        if ((p == u && q == w) || (p == w && q == u)) return k;
    }
    return -1;
}

// An edge without a face across whose ends are both non-manifold: the rings
// leave which faces share it undetermined.
bool undeterminedEdge(const TriangleMesh& m, int g, int a, int b)
{
    return g < 0 && m.vertexKind[a] == VertexKind::NonManifold && m.vertexKind[b] == VertexKind::NonManifold;
}

// The live face g across an edge of face f has the larger index, so the new
// vertex on that edge is numbered from g.
// `allLive` when no face is deleted: then no face's slot needs to be read.
bool numberedFromAcross(const TriangleMesh& m, int f, int g, bool allLive) { return g > f && (allLive || m.isLive(g)); }

// Whether live face f numbers the new vertex on its edge k: unless the live
// face across has the larger index. `inOrderOnly` is set for the edges only
// the sequential loop handles: undetermined ones, or with the face itself
// across.
bool numbersEdge(const TriangleMesh& m, int f, int k, bool allLive, bool& inOrderOnly)
{
    const Face& face = m.faces[f];
    const int a = face[k], b = face[(k + 1) % 3];
    const int g = m.faceNeighbours[f][k];
    if (g == f || undeterminedEdge(m, g, a, b)) inOrderOnly = true;
    return !numberedFromAcross(m, f, g, allLive);
}

// The four faces of live face (a, b, c) with new vertices e0, e1, e2 on its
// edges a-b, b-c, c-a: one at each corner, then the middle one.
void writeSplitFaces(const Face& face, const std::array<int, 3>& edges, Face* out)
{
    const int a = face[0], b = face[1], c = face[2];
    const int e0 = edges[0], e1 = edges[1], e2 = edges[2];
    out[0] = {a, e0, e2};
    out[1] = {b, e1, e0};
    out[2] = {c, e2, e1};
    out[3] = {e0, e1, e2};
}

// Corner kg of live face g whose edge is f's edge a-b and has f across, or -1.
int acrossEntry(const TriangleMesh& m, int f, int g, int a, int b)
{
    const int j = edgeEntry(m.faces[g], a, b);
    return j >= 0 && m.faceNeighbours[g][j] == f ? j : -1;
}

// Moves the arrays a refinement reads (faces and connectivity, with the
// counts) from one mesh to another.
void moveFacesAndConnectivity(TriangleMesh& from, TriangleMesh& to)
{
    to.vertexCount = from.vertexCount;
    to.faceCount = from.faceCount;
    to.faces = std::move(from.faces);
    to.faceNeighbours = std::move(from.faceNeighbours);
    to.vertexRing = std::move(from.vertexRing);
    to.faceRing = std::move(from.faceRing);
    to.vertexKind = std::move(from.vertexKind);
}

// Frees every array of m but its positions, faces and connectivity (the box
// and file coordinates stay, as releaseArrays keeps them).
void releaseAllButPositionsAndConnectivity(TriangleMesh& m)
{
    TriangleMesh kept;
    moveFacesAndConnectivity(m, kept);
    Vec3fArray vertices = std::move(m.vertices);
    m.releaseArrays();
    moveFacesAndConnectivity(kept, m);
    m.vertices = std::move(vertices);
}

} // namespace

void Subdivider::buildRefinement()
{
    TriangleMesh& m = *mesh;
    if (m.vertexRing.absent() || static_cast<int>(m.faceNeighbours.size()) != m.faceCount) {
        m.buildConnectivity();
        m.buildFaceNeighbours();
    }
    // The refined mesh replaces every other array: freed now, they leave
    // their memory to the refinement's arrays.
    releaseAllButPositionsAndConnectivity(m);
    const int faceCount = m.faceCount;
    edgeVertex.resize(faceCount);
    edgeAcross.resize(faceCount);
    parallelFor(faceCount, [&](std::size_t f) {
        edgeVertex[f] = {-1, -1, -1};
        edgeAcross[f] = {-1, -1, -1};
    });
    const int liveFaces = countInChunks(faceCount, [&](std::size_t f) { return m.isLive(static_cast<int>(f)); });
    const bool allLive = liveFaces == faceCount;
    if (threadsFor(static_cast<std::size_t>(faceCount)) <= 1 || !numberEdgesInParallel(allLive))
        numberEdgesInOrder(allLive);
    newVertexCount = m.vertexCount + static_cast<int>(edgeSource.size());
    newVertices.resize(newVertexCount);
    newFaceCount = 4 * liveFaces + (faceCount - liveFaces);
    newFaces.resize(newFaceCount);
    // Live face f's four faces go to 4 f when every face is live; otherwise
    // one pass places them after the deleted faces kept before them.
    if (liveFaces == faceCount) {
        parallelFor(faceCount, [&](std::size_t f) { writeSplitFaces(m.faces[f], edgeVertex[f], &newFaces[4 * f]); });
        return;
    }
    std::size_t next = 0;
    for (int f = 0; f < faceCount; ++f) {
        if (!m.isLive(f)) {
            newFaces[next++] = m.faces[f];
            continue;
        }
        writeSplitFaces(m.faces[f], edgeVertex[f], &newFaces[next]);
        next += 4;
    }
}

// New vertices numbered edge by edge in face order, each from the face that
// numbers it, the face across getting the same one.
void Subdivider::numberEdgesInOrder(bool allLive)
{
    TriangleMesh& m = *mesh;
    edgeSource.clear();
    edgeSource.reserve(static_cast<std::size_t>(3) * m.faceCount);
    int counter = m.vertexCount;
    for (int f = 0; f < m.faceCount; ++f) {
        if (!m.isLive(f)) continue;
        const Face& face = m.faces[f];
        for (int k = 0; k < 3; ++k) {
            if (edgeVertex[f][k] >= 0) continue;
            const int a = face[k], b = face[(k + 1) % 3];
            const int g = m.faceNeighbours[f][k];
            if (numberedFromAcross(m, f, g, allLive)) continue;

            if (undeterminedEdge(m, g, a, b)) {
                // Every live face on an undetermined edge shares one new
                // vertex, numbered from the largest of them, so the refined
                // surface stays joined there.
                const std::span<const int> around = m.faceRing[a];
                bool largest = true;
                for (int h : around)
                    if (h > f && edgeEntry(m.faces[h], a, b) >= 0) largest = false;
                if (!largest) continue;
                for (int h : around)
                    if (h != f) {
                        const int kh = edgeEntry(m.faces[h], a, b);
                        if (kh >= 0) edgeVertex[h][kh] = counter;
                    }
            } else if (g >= 0 && (allLive || m.isLive(g))) {
                linkAcross(f, k, g, acrossEntry(m, f, g, a, b), counter);
            }
            edgeVertex[f][k] = counter++;
            edgeSource.push_back(3 * f + k);
        }
    }
}

// The same numbers on every core: which edges each face numbers, their counts
// summed in face order, then the numbers. A face only ever writes to the face
// across when that one has the smaller index and does not number the edge
// itself, so no slot has two writers. Returns false, leaving the numbering to
// the sequential loop, when an edge needs it.
bool Subdivider::numberEdgesInParallel(bool allLive)
{
    const TriangleMesh& m = *mesh;
    const int faceCount = m.faceCount;
    RingTable::Items numbered(faceCount);  // per face: bit k set when it numbers edge k
    // Per face: how many edges it numbers, then (summed) the first of its numbers.
    RingTable::Items first(static_cast<std::size_t>(faceCount) + 1);
    std::atomic<bool> inOrderOnly{false};
    parallelFor(faceCount, [&](std::size_t face) {
        const int f = static_cast<int>(face);
        int bits = 0;
        bool special = false;
        if (m.isLive(f))
            for (int k = 0; k < 3; ++k)
                if (numbersEdge(m, f, k, allLive, special)) bits |= 1 << k;
        numbered[f] = bits;
        first[f] = std::popcount(static_cast<unsigned>(bits));
        if (special) inOrderOnly.store(true, std::memory_order_relaxed);
    });
    if (inOrderOnly.load()) return false;
    exclusivePrefixSum(std::span<int>(first));
    const int next = m.vertexCount + first[faceCount];
    edgeSource.resize(static_cast<std::size_t>(next - m.vertexCount));
    parallelFor(faceCount, [&](std::size_t face) {
        const int f = static_cast<int>(face);
        int number = m.vertexCount + first[f];
        const Face& corners = m.faces[f];
        for (int k = 0; k < 3; ++k) {
            if ((numbered[f] & (1 << k)) == 0) continue;
            const int g = m.faceNeighbours[f][k];
            if (g >= 0 && (allLive || m.isLive(g))) linkAcross(f, k, g, acrossEntry(m, f, g, corners[k], corners[(k + 1) % 3]), number);
            edgeVertex[f][k] = number;
            edgeSource[number - m.vertexCount] = 3 * f + k;
            ++number;
        }
    });
    return true;
}

void Subdivider::linkAcross(int f, int k, int g, int kg, int number)
{
    if (kg < 0) return;
    edgeVertex[g][kg] = number;
    edgeAcross[f][k] = static_cast<std::int8_t>(kg);
    edgeAcross[g][kg] = static_cast<std::int8_t>(k);
}

RefinedEdge Subdivider::refinedEdge(int vertex) const
{
    const TriangleMesh& m = *mesh;
    const int source = edgeSource[vertex - m.vertexCount];
    const int f = source / 3, k = source % 3;
    const Face& face = m.faces[f];
    RefinedEdge edge;
    edge.a = face[k];
    edge.b = face[(k + 1) % 3];
    edge.c = face[(k + 2) % 3];
    const int g = m.faceNeighbours[f][k];
    const int kg = edgeAcross[f][k];
    if (kg >= 0) {
        // g holds the edge as its entry kg, so its third corner follows it.
        const int third = m.faces[g][(kg + 2) % 3];
        if (third != edge.a && third != edge.b) {
            edge.g = g;
            edge.d = third;
        }
    } else if (g >= 0 && m.isLive(g)) {
        edge.g = g;
        for (int v : m.faces[g])
            if (v != edge.a && v != edge.b) edge.d = v;
        if (edge.d < 0) edge.g = -1;
    }
    return edge;
}

void Subdivider::copyOldVertices()
{
    std::copy(mesh->vertices.begin(), mesh->vertices.end(), newVertices.begin());
}

void Subdivider::placeMidpoints()
{
    const Vec3fArray& p = mesh->vertices;
    const int oldCount = oldVertexCount();
    parallelFor(newVertexCount - oldCount, [&](std::size_t i) {
        const Face& face = mesh->faces[edgeSource[i] / 3];
        const int k = edgeSource[i] % 3;
        const Vec3d sum = static_cast<Vec3d>(p[face[k]]) + static_cast<Vec3d>(p[face[(k + 1) % 3]]);
        newVertices[oldCount + i] = static_cast<Vec3f>(sum * 0.5);
    });
}

void Subdivider::installRefinement()
{
    TriangleMesh& m = *mesh;
    // The derivation reads only the old faces and connectivity: the old
    // positions are freed first, and the old connectivity before the ring
    // tables' slots and the normals are made, so that the refined arrays can
    // reuse their memory.
    TriangleMesh old;
    moveFacesAndConnectivity(m, old);
    m.releaseArrays();
    RefinedConnectivity derived;
    // On several threads the elements form their own normal sums; on one, a
    // pass over the refined faces in their groups of four is faster.
    const bool normalsPerElement = threadsFor(static_cast<std::size_t>(newVertexCount)) > 1;
    const bool haveDerived = deriveRefinedConnectivity(old, *this, normalsPerElement, derived);
    const bool allLive = newFaceCount == 4 * old.faceCount;
    old = {};
    edgeVertex = {};
    edgeAcross = {};
    edgeSource = {};
    m.vertexCount = newVertexCount;
    m.vertices = std::move(newVertices);
    m.faceCount = newFaceCount;
    m.faces = std::move(newFaces);
    m.geometryChanged();
    newVertices = {};
    newFaces = {};
    if (!haveDerived) {
        derived = {};
        m.buildConnectivity();
        m.buildFaceNeighbours();
        computeFaceAndVertexNormals(m);
        return;
    }
    // The normals before the ring tables' slots: the sums' scratch array,
    // freed, leaves its memory to the slots.
    if (normalsPerElement) {
        m.faceNormals = std::move(derived.faceNormals);
        m.vertexNormals = std::move(derived.vertexNormals);
        m.markChanged();
        m.markComputed(Attribute::FaceNormals);
        m.markComputed(Attribute::VertexNormals);
    } else if (allLive) {
        computeRefinedNormals(m);
    } else {
        computeFaceAndVertexNormals(m);
    }
    m.vertexRing.fillInOrder(std::move(derived.vertexStarts), std::move(derived.vertexItems));
    m.faceRing.fillInOrder(std::move(derived.faceStarts), std::move(derived.faceItems));
    m.vertexKind = std::move(derived.vertexKind);
    m.faceNeighbours = std::move(derived.faceNeighbours);
}

} // namespace polyfold
