#include "subdivision/Subdivider.h"
#include "tests/subdivision/SubdivisionTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

namespace polyfold {
namespace {

using testing::expectNear;
using testing::newVertexOn;
using testing::position;

void subdivideLoop(TriangleMesh& mesh)
{
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.subdivideLoop();
}

// Valence 3 gives beta = 3/16: an old vertex goes to 7/16 p + 3/16 of each
// neighbour. The tetrahedron's corners sum to zero, so that is p / 4; an edge
// point (3 (a + b) + c + d) / 8 is likewise (a + b) / 4.
TEST(LoopSubdivision, TetrahedronMovesToKnownPositions)
{
    TriangleMesh mesh = testing::makeTetrahedron();
    const TriangleMesh before = mesh;
    const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
    subdivideLoop(mesh);

    ASSERT_EQ(mesh.vertexCount, 10);
    ASSERT_EQ(mesh.faceCount, 16);
    for (int v = 0; v < 4; ++v) expectNear(position(mesh, v), position(before, v) * 0.25, 1e-6);
    for (int i = 0; i < 6; ++i)
        expectNear(position(mesh, 4 + i),
                   (position(before, edges[i].a) + position(before, edges[i].b)) * 0.25, 1e-6);
    for (int v = 0; v < 10; ++v) EXPECT_EQ(mesh.vertexKind[v], VertexKind::Interior);
}

// Hexagon fan: the centre (valence 6, beta 1/16) stays at the origin, a rim
// vertex follows the boundary rule from its two rim neighbours only, a spoke
// gets the interior edge rule and a rim edge its midpoint.
TEST(LoopSubdivision, OpenFanUsesInteriorAndBoundaryRules)
{
    TriangleMesh mesh = testing::makeHexagonFan();
    const TriangleMesh before = mesh;
    const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
    subdivideLoop(mesh);
    auto p = [&](int v) { return position(before, v); };

    expectNear(position(mesh, 0), {0, 0, 0}, 1e-6);
    for (int v = 1; v <= 6; ++v) {
        const int left = 1 + (v % 6), right = 1 + ((v + 4) % 6);
        expectNear(position(mesh, v), (p(left) + p(right) + p(v) * 6.0) * 0.125, 1e-6);
    }
    expectNear(position(mesh, newVertexOn(edges, 7, 0, 1)), (p(1) * 3.0 + p(2) + p(6)) * 0.125, 1e-6);
    expectNear(position(mesh, newVertexOn(edges, 7, 1, 2)), (p(1) + p(2)) * 0.5, 1e-6);
}

// Open grid: boundary vertices on the straight sides stay where they are,
// corners are cut by (q_first + q_last + 6 p) / 8, interior ones stay planar.
TEST(LoopSubdivision, OpenGridKeepsBoundaryRules)
{
    TriangleMesh mesh = testing::makeGrid(4, 3, 1.0);
    const TriangleMesh before = mesh;
    subdivideLoop(mesh);
    const int corner00 = 0, corner40 = 4, corner43 = 19, corner03 = 15;
    expectNear(position(mesh, corner00), {0.125, 0.125, 0}, 1e-6);
    expectNear(position(mesh, corner43), {3.875, 2.875, 0}, 1e-6);
    expectNear(position(mesh, corner40), {3.875, 0.125, 0}, 1e-6);
    expectNear(position(mesh, corner03), {0.125, 2.875, 0}, 1e-6);
    for (int v = 0; v < before.vertexCount; ++v) {
        if (before.vertexKind[v] != VertexKind::Boundary || v == corner00 || v == corner40 || v == corner43 ||
            v == corner03)
            continue;
        expectNear(position(mesh, v), position(before, v), 1e-6);
    }
    for (const Vec3f& p : mesh.vertices) EXPECT_EQ(p.z, 0.0f);
}

// Two triangles meeting at one vertex (bow tie): that vertex does not move.
TEST(LoopSubdivision, NonManifoldVertexIsCopied)
{
    TriangleMesh mesh = testing::meshFrom({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}},
                                          {{0, 1, 2}, {0, 3, 4}});
    ASSERT_EQ(mesh.vertexKind[0], VertexKind::NonManifold);
    const TriangleMesh before = mesh;
    subdivideLoop(mesh);
    EXPECT_EQ(mesh.vertices[0], before.vertices[0]);
    expectNear(position(mesh, 1),
               (position(before, 1) * 6.0 + position(before, 0) + position(before, 2)) * 0.125, 1e-6);
}

} // namespace
} // namespace polyfold
