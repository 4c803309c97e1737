/*
 * Checks that linear subdivision keeps the old vertices and puts each new one at the middle of its
 * edge. The single triangle is compared with results worked out by hand, and the noisy torus with
 * midpoints taken from a copy of the input. The mesh is refined in place, so that copy and the
 * edge list must both be taken before the scheme runs.
 */
#include "subdivision/SubdivisionMethod.h"
#include "tests/subdivision/SubdivisionTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

namespace polyfold {
namespace {

using testing::expectNear;
using testing::position;

TEST(LinearSubdivision, SingleTriangleGetsItsThreeMidpoints)
{
    TriangleMesh mesh = testing::makeSingleTriangle();
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    (subdivider.*(findSubdivisionScheme("Linear")->run))();

    ASSERT_EQ(mesh.vertexCount, 6);
    ASSERT_EQ(mesh.faceCount, 4);
    expectNear(position(mesh, 3), {0.5, 0.0, 0.0}, 0.0);
    expectNear(position(mesh, 4), {0.5, 0.5, 0.0}, 0.0);
    expectNear(position(mesh, 5), {0.0, 0.5, 0.0}, 0.0);
    // Corner pieces come first, the middle piece last. Corner 0 gets the midpoints of edges 0-1
    // and 2-0, vertices 3 and 5.
    const FaceArray faces = {{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}};
    EXPECT_EQ(mesh.faces, faces);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(mesh.vertexKind[v], VertexKind::Boundary);
    for (const Vec3f& n : mesh.faceNormals) expectNear(static_cast<Vec3d>(n), {0, 0, 1}, 1e-6);
}

TEST(LinearSubdivision, OldVerticesStayAndEveryNewVertexIsItsEdgeMidpoint)
{
    TriangleMesh mesh = testing::makeTorus(2.0, 0.5, 12, 8);
    testing::addDeterministicNoise(mesh, 0.05, 3);
    const TriangleMesh before = mesh;
    const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.subdivideLinear();

    ASSERT_EQ(mesh.vertexCount, before.vertexCount + static_cast<int>(edges.size()));
    // A torus is closed, so two faces share each edge.
    EXPECT_EQ(static_cast<int>(edges.size()), 3 * before.faceCount / 2);
    for (int v = 0; v < before.vertexCount; ++v) EXPECT_EQ(mesh.vertices[v], before.vertices[v]);
    for (int i = 0; i < static_cast<int>(edges.size()); ++i)
        expectNear(position(mesh, before.vertexCount + i),
                   (position(before, edges[i].a) + position(before, edges[i].b)) * 0.5, 1e-6);
}

} // namespace
} // namespace polyfold
