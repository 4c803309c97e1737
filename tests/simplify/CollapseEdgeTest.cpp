#include "simplify/Decimator.h"

#include "tests/simplify/SimplifyChecks.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A closed surface over the triangle u(0) v(1) s(2) in the plane z = 0: each
// side is the triangle split by three inner vertices, the top by w1(3) x(4)
// y(5) at z = 0.5, the bottom by their mirrors 6, 7, 8 at z = -0.5. u and v
// share s besides the two opposite vertices 3 and 6; every inner vertex has
// four neighbours.
TriangleMesh makeTwoLids()
{
    Vec3fArray p = {{-1, 0, 0},        {1, 0, 0},        {0, 2, 0},
                            {0, 0.5f, 0.5f},   {-0.3f, 1, 0.5f}, {0.3f, 1, 0.5f},
                            {0, 0.5f, -0.5f},  {-0.3f, 1, -0.5f}, {0.3f, 1, -0.5f}};
    const FaceArray top = {{0, 1, 3}, {1, 5, 3}, {3, 5, 4}, {3, 4, 0},
                                   {1, 2, 5}, {5, 2, 4}, {4, 2, 0}};
    FaceArray faces = top;
    for (const Face& f : top) {
        auto mirror = [](int i) { return i >= 3 ? i + 3 : i; };
        faces.push_back({mirror(f[0]), mirror(f[2]), mirror(f[1])});
    }
    return meshFrom(std::move(p), std::move(faces));
}

// Two triangles sharing vertex 0 only, plus a third face on one wing.
TriangleMesh makeBowTie()
{
    return meshFrom({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {2, 1, 0}},
                    {{0, 1, 2}, {0, 3, 4}, {1, 5, 2}});
}

struct CollapseCase {
    std::string name;
    std::function<TriangleMesh()> make;
    int v, u;
    Vec3f x;
    bool collapses;
    int w1 = -1, w2 = -1;
    VertexKind keptKind = VertexKind::Interior;
};

// Grid 4 x 4 of unit cells: vertex i * 5 + j sits at (j, i). Edge 12-13 runs
// from (2, 2) to (3, 2) with opposite vertices 18 and 7; boundary edge 2-1 on
// the bottom row has the single face (1, 2, 7).
TriangleMesh grid() { return makeGrid(4, 4, 1.0); }
// One row of four cells: bottom 0..4, top 5..9, every vertex on the boundary.
TriangleMesh strip() { return makeGrid(4, 1, 1.0); }

class CollapseEdgeCases : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseEdgeCases, CollapsesOrLeavesTheMeshUntouched)
{
    const CollapseCase& c = GetParam();
    TriangleMesh mesh = c.make();
    const TriangleMesh before = mesh;
    Decimator decimator;
    decimator.setMesh(&mesh);
    CollapseOpposites w{7, 7};
    const bool done = decimator.collapseEdge(c.v, c.u, c.x, w);
    ASSERT_EQ(done, c.collapses);
    if (!done) {
        EXPECT_EQ(mesh.vertices, before.vertices);
        EXPECT_EQ(mesh.faces, before.faces);
        EXPECT_EQ(mesh.vertexKind, before.vertexKind);
        for (int v = 0; v < mesh.vertexCount; ++v) {
            EXPECT_TRUE(std::ranges::equal(mesh.vertexRing[v], before.vertexRing[v]));
            EXPECT_TRUE(std::ranges::equal(mesh.faceRing[v], before.faceRing[v]));
        }
        EXPECT_EQ(mesh.faceNormals, before.faceNormals);
        return;
    }
    EXPECT_EQ(w.w1, c.w1);
    EXPECT_EQ(w.w2, c.w2);
    EXPECT_EQ(mesh.vertices[c.v], c.x);
    const int deleted = (c.w1 >= 0) + (c.w2 >= 0);
    EXPECT_EQ(mesh.countLiveFaces(), before.countLiveFaces() - deleted);
    EXPECT_EQ(mesh.vertexRingSize(c.u), 0);
    EXPECT_EQ(mesh.faceRingSize(c.u), 0);
    EXPECT_EQ(mesh.vertexKind[c.u], VertexKind::NonManifold);
    EXPECT_EQ(mesh.vertexKind[c.v], c.keptKind);
    for (const Face& f : mesh.faces)
        for (int corner : f) EXPECT_NE(corner, c.u);
    for (int s = 0; s < mesh.vertexCount; ++s)
        for (int r : mesh.vertexRing[s]) EXPECT_NE(r, c.u) << "ring of " << s;
    expectConsistentWithRebuild(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CollapseEdgeCases,
    ::testing::Values(
        CollapseCase{"interior_edge_to_midpoint", grid, 12, 13, {2.5f, 2, 0}, true, 18, 7},
        // Every edge of a tetrahedron has valence sum 6 < 7.
        CollapseCase{"tetrahedron_valence", makeTetrahedron, 1, 0, {0, 0, 1}, false},
        // u and v share s (2) as well as the opposite vertices 3 and 6.
        CollapseCase{"link_condition", makeTwoLids, 1, 0, {0, 0, 0}, false},
        // The same surface, an edge whose ends share only its opposite vertices.
        CollapseCase{"link_holds", makeTwoLids, 1, 3, {0.5f, 0.25f, 0.25f}, true, 0, 5},
        // Face (13, 14, 19) would turn over; every face keeps a fair shape.
        CollapseCase{"neighbour_turns_over", grid, 12, 13, {4.4f, 2.6f, 0}, false},
        // Faces (12, 18, 17) and (13, 19, 18) would become slivers, not flipped.
        CollapseCase{"sliver", grid, 12, 13, {2.5f, 2.9999f, 0}, false},
        CollapseCase{"fair_shape_near_the_sliver", grid, 12, 13, {2.5f, 2.8f, 0}, true, 18, 7},
        // A boundary edge: one face goes, the open side has no opposite vertex.
        CollapseCase{"boundary_edge", grid, 2, 1, {1.5f, 0, 0}, true, -1, 7, VertexKind::Boundary},
        // An interior edge joining two boundary vertices leaves two open fans.
        CollapseCase{"interior_edge_between_boundaries", strip, 2, 7, {2, 0.5f, 0}, true, 1, 8,
                     VertexKind::NonManifold},
        CollapseCase{"non_manifold_end", makeBowTie, 1, 0, {0.5f, 0, 0}, false},
        // The opposite corner vertex 0 has only three neighbours.
        CollapseCase{"opposite_vertex_valence", grid, 6, 1, {1, 0.5f, 0}, false}),
    [](const auto& info) { return info.param.name; });

TEST(CollapseEdge, WithoutAMeshOrConnectivityIsRefused)
{
    Decimator decimator;
    CollapseOpposites w;
    EXPECT_THROW(decimator.collapseEdge(12, 13, {2.5f, 2, 0}, w), MissingPrecondition);
    TriangleMesh mesh = TriangleMesh::fromSlots(grid().vertices, grid().faces);
    decimator.setMesh(&mesh);
    EXPECT_THROW(decimator.collapseEdge(12, 13, {2.5f, 2, 0}, w), MissingPrecondition);
    EXPECT_EQ(mesh.vertices, grid().vertices);
}

} // namespace
