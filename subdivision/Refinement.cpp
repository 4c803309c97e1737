// The topological step shared by every scheme: 1-to-4 split of each live
// triangle (Loop 1987), new vertices numbered edge by edge from the face
// with the larger index, refined faces written in old face order.
#include "subdivision/Subdivider.h"

#include "subdivision/RefinedConnectivity.h"
#include "mesh/FaceAndVertexNormals.h"
#include "mesh/Parallel.h"

#include <algorithm>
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

} // namespace

void Subdivider::buildRefinement()
{
    TriangleMesh& m = *mesh;
    // Tables of matching size are taken as current, so code that edits the faces must rebuild them
    // before calling this.
    if (m.vertexRing.absent() || static_cast<int>(m.faceNeighbours.size()) != m.faceCount) {
        m.buildConnectivity();
        m.buildFaceNeighbours();
    }
    const int faceCount = m.faceCount;
    edgeVertex.assign(faceCount, {-1, -1, -1});
    edgeSource.clear();
    edgeSource.reserve(static_cast<std::size_t>(3) * faceCount);

    int counter = m.vertexCount;
    int liveFaces = 0;
    for (int f = 0; f < faceCount; ++f) {
        if (!m.isLive(f)) continue;
        ++liveFaces;
        const Face& face = m.faces[f];
        for (int k = 0; k < 3; ++k) {
            if (edgeVertex[f][k] >= 0) continue;
            const int a = face[k], b = face[(k + 1) % 3];
            const int g = m.faceNeighbours[f][k];
            // If live faces 2 and 5 share this edge, face 2 stops here and face 5 later writes one
            // index into both rows.
            if (g >= 0 && g > f && m.isLive(g)) continue;  // numbered from g

            if (g < 0 && m.vertexKind[a] == VertexKind::NonManifold && m.vertexKind[b] == VertexKind::NonManifold) {
                // The rings leave edges between two non-manifold vertices
                // undetermined; every live face on such an edge shares one new
                // vertex, numbered from the largest of them, so the refined
                // surface stays joined there.
                const std::span<const int> around = m.faceRing[a];
                // With faces 3, 7 and 9 on the edge, 3 and 7 skip it and 9 fills all three rows; a
                // face alone on it counts as the largest.
                bool largest = true;
                for (int h : around)
                    if (h > f && edgeEntry(m.faces[h], a, b) >= 0) largest = false;
                if (!largest) continue;
                for (int h : around)
                    if (h != f) {
                        const int kh = edgeEntry(m.faces[h], a, b);
                        if (kh >= 0) edgeVertex[h][kh] = counter;
                    }
            } else if (g >= 0 && m.isLive(g)) {
                // Two faces can share more than one edge, so naming f back is not enough: the
                // entry must also join a and b. If none does, only f's row gets the vertex.
                int kg = -1;
                for (int j = 0; j < 3 && kg < 0; ++j)
                    if (m.faceNeighbours[g][j] == f && edgeEntry(m.faces[g], a, b) == j) kg = j;
                if (kg >= 0) edgeVertex[g][kg] = counter;
            }
            // Entry i of edgeSource belongs to vertex vertexCount + i, so both steps must stay
            // paired. Face 5, edge 2 is stored as 17, which splits again into 17 / 3 = 5 and 17 %
            // 3 = 2.
            edgeVertex[f][k] = counter++;
            edgeSource.push_back(3 * f + k);
        }
    }

    newVertexCount = counter;
    newVertices.assign(newVertexCount, Vec3f{});
    // Deleted faces carry over unsplit: 10 faces with 2 deleted give 4 * 8 + 2 = 34.
    newFaceCount = 4 * liveFaces + (faceCount - liveFaces);
    newFaces.resize(newFaceCount);
    int next = 0;
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = m.faces[f];
        if (!m.isLive(f)) {
            newFaces[next++] = face;
            continue;
        }
        const int a = face[0], b = face[1], c = face[2];
        const int e0 = edgeVertex[f][0], e1 = edgeVertex[f][1], e2 = edgeVertex[f][2];
        // e0, e1 and e2 lie on ab, bc and ca, so all four triangles keep the old winding.
        newFaces[next++] = {a, e0, e2};
        newFaces[next++] = {b, e1, e0};
        newFaces[next++] = {c, e2, e1};
        newFaces[next++] = {e0, e1, e2};
    }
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
    if (g >= 0 && m.isLive(g)) {
        edge.g = g;
        for (int v : m.faces[g])
            if (v != edge.a && v != edge.b) edge.d = v;
        // A face g with no corner besides a and b has no opposite vertex, so the edge is reported
        // as a boundary; g and d are thus either both set or both -1.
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
    const std::vector<Vec3f>& p = mesh->vertices;
    const int oldCount = oldVertexCount();
    // Each pass writes only its own slot, so passes can run in any order. The sum is taken in
    // double and rounded to float once.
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
    RefinedConnectivity derived;
    // The derivation needs the old mesh intact, so it runs before the arrays are released; if it
    // fails, its output is ignored and the generic builders work from the new faces.
    const bool haveConnectivity = deriveRefinedConnectivity(*this, derived);
    edgeVertex = {};
    edgeSource = {};
    m.releaseArrays();
    m.vertexCount = newVertexCount;
    m.vertices = std::move(newVertices);
    m.faceCount = newFaceCount;
    m.faces = std::move(newFaces);
    newVertices = {};
    newFaces = {};
    if (haveConnectivity) {
        m.vertexRing = std::move(derived.vertexRing);
        m.faceRing = std::move(derived.faceRing);
        m.vertexKind = std::move(derived.vertexKind);
        m.faceNeighbours = std::move(derived.faceNeighbours);
    } else {
        m.buildConnectivity();
        m.buildFaceNeighbours();
    }
    computeFaceAndVertexNormals(m);
}

} // namespace polyfold
