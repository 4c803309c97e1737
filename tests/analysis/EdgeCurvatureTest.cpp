#include "analysis/EdgeCurvature.h"

#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace polyfold {
namespace {

using testing::meshFrom;

// Entry of face g on the edge it shares with face f.
int cornerTowards(const TriangleMesh& mesh, int g, int f)
{
    for (int k = 0; k < 3; ++k)
        if (mesh.faceNeighbours[g][k] == f) return k;
    return -1;
}

// Two unit right triangles sharing their hypotenuse (0 -> 1, along x, length
// sqrt 2), each tilted 45 degrees from the horizontal, so the normals meet at
// a right angle. Apexes below the hypotenuse make a roof, above it a valley;
// the normals point upwards in both.
TriangleMesh foldedPair(float apexHeight)
{
    const float s = std::numbers::sqrt2_v<float>;
    return meshFrom({{0, 0, 0}, {s, 0, 0}, {s / 2, 0.5f, apexHeight}, {s / 2, -0.5f, apexHeight}},
                    {{0, 1, 2}, {0, 3, 1}});
}

struct FoldCase {
    std::string name;
    float apexHeight;
    double expected;  // |e| theta / (A_f + A_g) = sqrt 2 (pi / 2) / 1, signed
};

class FoldedTriangles : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldedTriangles, SharedEdgeHasTheSignedDihedralValue)
{
    TriangleMesh mesh = foldedPair(GetParam().apexHeight);
    computeEdgeCurvature(mesh);
    ASSERT_EQ(mesh.faceNeighbours[0][0], 1);
    const int back = cornerTowards(mesh, 1, 0);
    ASSERT_GE(back, 0);
    EXPECT_NEAR(mesh.edgeCurvature[0][0], GetParam().expected, 1e-6);
    EXPECT_EQ(mesh.edgeCurvature[1][back], mesh.edgeCurvature[0][0]);
    for (int k : {1, 2}) EXPECT_EQ(mesh.edgeCurvature[0][k], 0.0);  // boundary edges
}

const double kRoof = std::numbers::sqrt2 * std::numbers::pi / 2;  // about 2.2214

INSTANTIATE_TEST_SUITE_P(Folds, FoldedTriangles,
                         ::testing::Values(FoldCase{"roof", -0.5f, kRoof}, FoldCase{"valley", 0.5f, -kRoof}),
                         [](const auto& info) { return info.param.name; });

TEST(EdgeCurvature, FlatMeshIsZeroEverywhere)
{
    TriangleMesh mesh = testing::makeGrid(4, 3, 0.5);
    computeEdgeCurvature(mesh);
    ASSERT_EQ(static_cast<int>(mesh.edgeCurvature.size()), mesh.faceCount);
    for (const auto& e : mesh.edgeCurvature)
        for (double x : e) EXPECT_EQ(x, 0.0);
}

TEST(EdgeCurvature, ZeroAreaFaceGivesZero)
{
    // Face 1 is a sliver: vertex 3 lies on the edge 0-1 it shares with face 0.
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {2, 0, 0}, {1, 1, 0.5f}, {1, 0, 0}}, {{0, 1, 2}, {1, 0, 3}});
    computeEdgeCurvature(mesh);
    ASSERT_EQ(mesh.faceNeighbours[0][0], 1);
    for (const auto& e : mesh.edgeCurvature)
        for (double x : e) EXPECT_EQ(x, 0.0);
}

TEST(EdgeCurvature, DeletedFaceAndBoundaryHoldZero)
{
    TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
    mesh.faces[3] = {-1, -1, -1};
    testing::finishMesh(mesh);
    computeEdgeCurvature(mesh);
    for (double x : mesh.edgeCurvature[3]) EXPECT_EQ(x, 0.0);
    int boundary = 0;
    for (int f = 0; f < mesh.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            if (mesh.faceNeighbours[f][k] < 0) {
                ++boundary;
                EXPECT_EQ(mesh.edgeCurvature[f][k], 0.0);
            } else if (f != 3) {
                EXPECT_GT(mesh.edgeCurvature[f][k], 0.0);  // convex everywhere
            }
    EXPECT_EQ(boundary, 3 + 3);  // the deleted face's slots and the hole's rim
}

struct ClosedCase {
    std::string name;
    std::function<TriangleMesh()> make;
};

class ClosedMesh : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMesh, BothSidesOfEveryEdgeAgree)
{
    TriangleMesh mesh = GetParam().make();
    computeEdgeCurvature(mesh);
    for (int f = 0; f < mesh.faceCount; ++f)
        for (int k = 0; k < 3; ++k) {
            const int g = mesh.faceNeighbours[f][k];
            ASSERT_GE(g, 0);
            const int back = cornerTowards(mesh, g, f);
            ASSERT_GE(back, 0);
            EXPECT_EQ(mesh.edgeCurvature[f][k], mesh.edgeCurvature[g][back]);
            EXPECT_TRUE(std::isfinite(mesh.edgeCurvature[f][k]));
        }
}

// The torus has concave and convex edges, the box creases and flat edges.
INSTANTIATE_TEST_SUITE_P(
    Meshes, ClosedMesh,
    ::testing::Values(ClosedCase{"torus", [] { return testing::makeTorus(2.0, 0.5, 24, 12); }},
                      ClosedCase{"block", [] { return testing::makeBlock(2.0, 2); }},
                      ClosedCase{"tetrahedron", [] { return testing::makeTetrahedron(); }}),
    [](const auto& info) { return info.param.name; });

// Non-manifold edges and several components.
TEST(EdgeCurvature, SharedMeshPairsAgreeAndAreFinite)
{
    POLYFOLD_REQUIRE_SHARED(path, "snowden.off");
    TriangleMesh mesh;
    MeshFileIO io;
    io.setFile(path);
    io.read(mesh);
    computeEdgeCurvature(mesh);
    for (int f = 0; f < mesh.faceCount; ++f)
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(std::isfinite(mesh.edgeCurvature[f][k]));
            const int g = mesh.faceNeighbours[f][k];
            if (g < 0) continue;
            const int back = cornerTowards(mesh, g, f);
            ASSERT_GE(back, 0);
            ASSERT_EQ(mesh.edgeCurvature[f][k], mesh.edgeCurvature[g][back]);
        }
}

// A neighbour table where face 1 does not name face 0 back: the shared value
// stays on face 0 and face 1's own entries are not overwritten.
TEST(EdgeCurvature, OneSidedNeighbourKeepsItsOwnEntries)
{
    TriangleMesh mesh = foldedPair(-0.5f);
    mesh.faceNeighbours[1] = {-1, -1, -1};
    computeEdgeCurvature(mesh);
    EXPECT_NEAR(mesh.edgeCurvature[0][0], kRoof, 1e-6);
    for (double x : mesh.edgeCurvature[1]) EXPECT_EQ(x, 0.0);
}

} // namespace
} // namespace polyfold
