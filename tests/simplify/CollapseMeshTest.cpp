/*
 * Loads a mesh and per-vertex edge lists into a CollapseMesh, then checks what comes back out. One
 * test stores the data straight back and compares bytes; the other rewrites the ring, fan and edge
 * lists of one vertex in turn and reads them again after each step, along with lists of its
 * neighbours in numbering. Both start from mixedMesh, whose vertices cover the different kinds.
 */
#include "simplify/CollapseMesh.h"

#include "tests/support/MeshBytes.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A 3 x 3 grid (interior, boundary and corner vertices) with a triangle
// hanging from its last corner (a non-manifold vertex), an unused vertex and
// a deleted face.
TriangleMesh mixedMesh()
{
    const TriangleMesh grid = makeGrid(3, 3, 1.0);
    Vec3fArray vertices = grid.vertices;
    FaceArray faces = grid.faces;
    // The grid has 16 vertices, so corner is 15, the hanging triangle is (15, 16, 17) and vertex
    // 18 stays unused. Vertex 15 then joins two separate fans, which makes it non-manifold.
    const int corner = grid.vertexCount - 1;
    vertices.push_back({4.0f, 3.0f, 1.0f});
    vertices.push_back({3.0f, 4.0f, 1.0f});
    vertices.push_back({9.0f, 9.0f, 9.0f});
    faces.push_back({corner, corner + 1, corner + 2});
    faces.push_back({-1, -1, -1});
    return meshFrom(std::move(vertices), std::move(faces));
}

// Copies the values, so a list read before setRings or setEdges can still be compared once those
// calls have moved the storage.
std::vector<int> listOf(std::span<const int> list) { return {list.begin(), list.end()}; }

TEST(CollapseMesh, StoringWhatWasLoadedGivesTheMeshBack)
{
    const TriangleMesh mesh = mixedMesh();
    ASSERT_EQ(mesh.vertexKind[15], VertexKind::NonManifold);
    CollapseMesh work;
    // Vertex v owns the items from starts[v] up to starts[v + 1], hence one entry more than there
    // are vertices; all zeros means no edges anywhere.
    const std::vector<int> starts(mesh.vertexCount + 1, 0);
    work.load(mesh, starts, {});
    TriangleMesh stored = mesh;
    // Without clearing, rings copied along with the mesh would match even if store wrote none.
    stored.vertexRing.clear();
    stored.faceRing.clear();
    work.store(stored);
    EXPECT_EQ(meshBytes(stored), meshBytes(mesh));
}

// Lists grown past a block's room move it to the pool's end: the lists not
// rewritten go with it, and the other vertices' blocks stay as they were.
TEST(CollapseMesh, RewritingOneListKeepsTheOthers)
{
    const TriangleMesh mesh = mixedMesh();
    std::vector<int> starts(mesh.vertexCount + 1);
    std::vector<int> items;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // Vertex v gets v % 3 items numbered from 100 * v: vertex 5 holds 500 and 501, vertex 6
        // nothing, vertex 7 just 700. Each value thus tells which vertex it belongs to.
        starts[v] = static_cast<int>(items.size());
        for (int e = 0; e < v % 3; ++e) items.push_back(100 * v + e);
    }
    starts[mesh.vertexCount] = static_cast<int>(items.size());
    CollapseMesh work;
    work.load(mesh, starts, items);
    const int v = 5;
    const std::vector<int> edges = listOf(work.edges(v));
    ASSERT_EQ(edges, (std::vector<int>{500, 501}));
    const std::vector<int> neighbourRing = listOf(work.ring(6));

    // The values are fillers, not real neighbours, and differ from list to list so that a mix-up
    // shows.
    const std::vector<int> longRing(40, 7), longFan(40, 8);
    work.setRings(v, longRing, longFan);
    EXPECT_EQ(listOf(work.ring(v)), longRing);
    EXPECT_EQ(listOf(work.fan(v)), longFan);
    EXPECT_EQ(listOf(work.edges(v)), edges);

    const std::vector<int> moreEdges(30, 9);
    work.setEdges(v, moreEdges);
    EXPECT_EQ(listOf(work.ring(v)), longRing);
    EXPECT_EQ(listOf(work.fan(v)), longFan);
    EXPECT_EQ(listOf(work.edges(v)), moreEdges);

    const std::vector<int> shortRing{1, 2}, shortFan{3};
    work.setRings(v, shortRing, shortFan);
    EXPECT_EQ(listOf(work.ring(v)), shortRing);
    EXPECT_EQ(listOf(work.fan(v)), shortFan);
    EXPECT_EQ(listOf(work.edges(v)), moreEdges);
    EXPECT_EQ(work.kind(v), mesh.vertexKind[v]);

    EXPECT_EQ(listOf(work.ring(6)), neighbourRing);
    EXPECT_EQ(listOf(work.edges(6)), (std::vector<int>{}));
    EXPECT_EQ(listOf(work.edges(7)), (std::vector<int>{700}));
}

} // namespace
