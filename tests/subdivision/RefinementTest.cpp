/*
 * Checks how one refinement numbers new vertices and lays out new faces, then what the schemes
 * have in common. Tests of the numbering stop after buildRefinement and read the subdivider's
 * working arrays, because a complete scheme moves on to the mesh and leaves those arrays empty.
 * The parameterised tests receive a scheme's text and run the method found for it.
 */
#include "subdivision/SubdivisionMethod.h"
#include "subdivision/Subdivider.h"
#include "tests/subdivision/SubdivisionTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace polyfold {
namespace {

using testing::meshFrom;

// Two triangles sharing edge 1-2: face 1 (larger index) numbers the shared edge.
TriangleMesh twoTriangles()
{
    return meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
}

TEST(Refinement, NumbersSharedEdgesFromTheLargerFaceAndBoundaryEdgesFromTheirFace)
{
    TriangleMesh mesh = twoTriangles();
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.buildRefinement();

    EXPECT_EQ(subdivider.newVertexCount, 9);
    EXPECT_EQ(subdivider.newFaceCount, 8);
    EXPECT_EQ(static_cast<int>(subdivider.newVertices.size()), 9);
    // Entry k lies on the edge from corner k to corner k + 1. Numbering starts at 4, after the old
    // vertices: face 0 numbers 0-1 and 2-0 as 4 and 5 but leaves 1-2 to face 1, which gives it 6
    // and then numbers 1-3 and 3-2 as 7 and 8.
    const std::array<int, 3> face0{4, 6, 5}, face1{6, 7, 8};
    EXPECT_EQ(subdivider.edgeVertex[0], face0);
    EXPECT_EQ(subdivider.edgeVertex[1], face1);

    // Face f becomes faces 4f to 4f + 3: one piece per corner, then the middle. Each corner piece
    // is the corner, the vertex on the edge leaving it and the one on the edge arriving, which
    // keeps the winding.
    const FaceArray expected = {{0, 4, 5}, {1, 6, 4}, {2, 5, 6}, {4, 6, 5},
                                        {2, 6, 8}, {1, 7, 6}, {3, 8, 7}, {6, 7, 8}};
    EXPECT_EQ(subdivider.newFaces, expected);
}

TEST(Refinement, DeletedFaceStaysDeletedAndGetsNoVertices)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}},
                                 {{0, 1, 2}, {-1, -1, -1}, {2, 1, 3}, {4, 4, 0}});
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.subdivideLinear();

    // A live face becomes four and a deleted one stays a single slot: 4 + 1 + 4 + 1 = 10. The
    // deleted faces therefore land at 4 and 9.
    ASSERT_EQ(mesh.faceCount, 10);
    const Face deleted{-1, -1, -1};
    EXPECT_EQ(mesh.faces[4], deleted);
    EXPECT_EQ(mesh.faces[9], deleted);  // invalid input face, deleted on load
    EXPECT_EQ(mesh.countLiveFaces(), 8);
    // The two live faces have five distinct edges.
    EXPECT_EQ(mesh.vertexCount, 5 + 5);
    // Vertex 4 is used only by the invalid face, so it stays in the mesh with an empty ring.
    EXPECT_EQ(mesh.vertexRingSize(4), 0);
}

// Faces on an edge whose two ends are non-manifold (the rings leave it
// undetermined) share one new vertex instead of tearing apart.
TEST(Refinement, FacesOnAnEdgeBetweenNonManifoldVerticesShareOneNewVertex)
{
    struct Case {
        const char* name;
        FaceArray faces;
        int newVertices;
    };
    // Counts are distinct edges: two faces sharing one edge have 1 + 2 * 2 = 5, three faces on one
    // edge have 1 + 3 * 2 = 7. A torn edge would raise the count.
    const std::vector<Case> cases = {
        {"opposite orientation", {{0, 1, 2}, {0, 1, 3}}, 5},
        {"three faces on one edge", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, c.faces);
        const int oldCount = mesh.vertexCount;
        Subdivider subdivider;
        subdivider.setMesh(&mesh);
        subdivider.buildRefinement();
        EXPECT_EQ(subdivider.newVertexCount, oldCount + c.newVertices);
        int shared = -1;
        for (int f = 0; f < mesh.faceCount; ++f)
            for (int k = 0; k < 3; ++k) {
                const int a = mesh.faces[f][k], b = mesh.faces[f][(k + 1) % 3];
                // Ordering the ends finds edge 0-1 whichever way a face runs along it.
                if (std::min(a, b) != 0 || std::max(a, b) != 1) continue;
                // The first face found sets the number that the others must repeat.
                if (shared < 0) shared = subdivider.edgeVertex[f][k];
                EXPECT_EQ(subdivider.edgeVertex[f][k], shared);
            }
    }
}

class EveryScheme : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScheme, KeepsBoxAndScaleAndRebuildsOnlyConnectivityAndNormals)
{
    TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
    // Box and scale get values that do not fit a unit sphere, so recomputing them from the
    // vertices would show.
    mesh.boxMin[0] = -3.5f;
    mesh.boxMax[2] = 7.25f;
    mesh.fileScale = 0.125;
    // These arrays have one entry per old vertex and would be too short for the refined mesh, so
    // they must come out empty.
    mesh.maxCurvature.assign(mesh.vertexCount, 1.0);
    mesh.ridgeMark.assign(mesh.vertexCount, 1);
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    (subdivider.*(findSubdivisionScheme(GetParam())->run))();

    // The input has 42 vertices, 80 faces and 120 edges; each edge adds a vertex and each face
    // becomes four.
    EXPECT_EQ(mesh.vertexCount, 42 + 120);
    EXPECT_EQ(mesh.faceCount, 320);
    EXPECT_EQ(mesh.boxMin[0], -3.5f);
    EXPECT_EQ(mesh.boxMax[2], 7.25f);
    EXPECT_EQ(mesh.fileScale, 0.125);
    EXPECT_TRUE(mesh.maxCurvature.empty());
    EXPECT_TRUE(mesh.ridgeMark.empty());
    EXPECT_EQ(static_cast<int>(mesh.faceNeighbours.size()), mesh.faceCount);
    EXPECT_EQ(static_cast<int>(mesh.faceNormals.size()), mesh.faceCount);
    EXPECT_EQ(static_cast<int>(mesh.vertexNormals.size()), mesh.vertexCount);
    for (int v = 0; v < mesh.vertexCount; ++v) EXPECT_EQ(mesh.vertexKind[v], VertexKind::Interior);
    EXPECT_TRUE(subdivider.edgeVertex.empty());
    EXPECT_TRUE(subdivider.newVertices.empty());
    EXPECT_TRUE(subdivider.newFaces.empty());
}

// Coincident and collinear corners must not put NaN into positions.
TEST_P(EveryScheme, DegenerateGeometryStaysFinite)
{
    TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
    for (Vec3f& p : mesh.vertices) p = {p.x, 0.0f, 0.0f};
    mesh.vertices[3] = mesh.vertices[4];
    // The normals are recomputed so that a scheme reading them gets those of the collapsed shape,
    // not of the sphere.
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    (subdivider.*(findSubdivisionScheme(GetParam())->run))();
    for (const Vec3f& p : mesh.vertices) EXPECT_TRUE(isFinite(p));
}

// No setMesh call comes first, so the scheme has to return before it touches a mesh.
TEST_P(EveryScheme, WithoutAMeshDoesNothing)
{
    Subdivider subdivider;
    (subdivider.*(findSubdivisionScheme(GetParam())->run))();
    EXPECT_EQ(subdivider.newVertexCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, EveryScheme,
                         ::testing::Values("Loop", "Modified butterfly", "Linear",
                                           "Normal averaging(angle)"));

} // namespace
} // namespace polyfold
