/*
 * Tests computeRidgeDirections on meshes whose answer is known or constrained: a spheroid with a
 * ridge along its equator, a noisy torus, a cylinder, a flat grid and a sphere without curvature
 * data. The function takes its input from arrays in the mesh, so computeCurvature has to run
 * first, and again once vertices have moved. Results land in ridgeDirection and ravineDirection,
 * one entry per vertex, where a zero vector stands for no direction.
 */
#include "curvature/RidgeDirections.h"

#include "curvature/Curvature.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold {
namespace {

// Oblate spheroid x^2 + y^2 + (z / c)^2 = 1 with c = 1/2, from a latitude-
// longitude sphere with an even number of bands, so one vertex ring lies on
// the equator. Its surface of revolution has its largest curvature, the
// meridian curvature 1/c^2 = 4, on the equator and it falls off on both sides:
// the equator is a ridge line of maxCurvature, so the ridge direction there is
// the equator's tangent (-y, x, 0), up to sign.
constexpr int kStacks = 40;
constexpr int kSlices = 80;

TriangleMesh makeSpheroid()
{
    TriangleMesh mesh = testing::makeUVSphere(1.0, kStacks, kSlices);
    // Flattening comes before finishMesh and computeCurvature, so that both work on the spheroid
    // and not on the sphere.
    for (Vec3f& p : mesh.vertices) p.z *= 0.5f;
    testing::finishMesh(mesh);
    computeCurvature(mesh);
    return mesh;
}

// Vertex 0 is a pole and each latitude ring holds kSlices vertices, so the equator, ring 20,
// starts at 1 + 19 * 80 = 1521. j is not wrapped and must stay within 0 .. kSlices - 1.
int equatorVertex(int j) { return 1 + (kStacks / 2 - 1) * kSlices + j; }

TEST(RidgeDirections, TangentToTheEquatorRidgeOfASpheroid)
{
    TriangleMesh mesh = makeSpheroid();
    computeRidgeDirections(mesh);
    for (int j = 0; j < kSlices; ++j) {
        const int v = equatorVertex(j);
        const Vec3d p = static_cast<Vec3d>(mesh.vertices[v]);
        ASSERT_NEAR(p.z, 0.0, 1e-6);
        const Vec3d tangent = normalized(Vec3d{-p.y, p.x, 0.0});
        EXPECT_NEAR(length(mesh.ridgeDirection[v]), 1.0, 1e-9) << j;
        // The sign of a ridge direction is arbitrary, hence fabs; the bound allows 1 degree of
        // deviation, a cosine of about 0.99985.
        EXPECT_GT(std::fabs(dot(mesh.ridgeDirection[v], tangent)), std::cos(1 * std::numbers::pi / 180))
            << j;
    }
}

TEST(RidgeDirections, NeighbourWithReversedFrameChangesNothingElse)
{
    TriangleMesh mesh = makeSpheroid();
    testing::addDeterministicNoise(mesh, 0.002, 3);
    // Replaces the curvature makeSpheroid computed before the noise moved the vertices.
    computeCurvature(mesh);
    computeRidgeDirections(mesh);
    const std::vector<Vec3d> ridge = mesh.ridgeDirection, ravine = mesh.ravineDirection;

    const int flipped = equatorVertex(5) + kSlices;  // one band above the equator
    // Both axes turn around while the curvature values stay, which describes the same surface.
    // Other vertices must therefore match exactly, and the flipped vertex itself may change only
    // in sign, up to rounding.
    mesh.maxDirection[flipped] = -mesh.maxDirection[flipped];
    mesh.minDirection[flipped] = -mesh.minDirection[flipped];
    computeRidgeDirections(mesh);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (v == flipped) {
            EXPECT_NEAR(std::fabs(dot(mesh.ridgeDirection[v], ridge[v])), 1.0, 1e-9);
            EXPECT_NEAR(std::fabs(dot(mesh.ravineDirection[v], ravine[v])), 1.0, 1e-9);
            continue;
        }
        EXPECT_EQ(mesh.ridgeDirection[v], ridge[v]) << v;
        EXPECT_EQ(mesh.ravineDirection[v], ravine[v]) << v;
    }
}

TEST(RidgeDirections, SecondCallOverwritesExistingArrays)
{
    TriangleMesh mesh = makeSpheroid();
    computeRidgeDirections(mesh);
    const std::vector<Vec3d> ridge = mesh.ridgeDirection, ravine = mesh.ravineDirection;
    // No unit or zero vector equals (9, 9, 9), so an entry the second call left alone or added to
    // would show up.
    for (Vec3d& d : mesh.ridgeDirection) d = {9, 9, 9};
    for (Vec3d& d : mesh.ravineDirection) d = {9, 9, 9};
    computeRidgeDirections(mesh);
    EXPECT_EQ(mesh.ridgeDirection, ridge);
    EXPECT_EQ(mesh.ravineDirection, ravine);
}

TEST(RidgeDirections, ResultsAreUnitTangentsOrZero)
{
    TriangleMesh mesh = testing::makeTorus(3.0, 1.0, 40, 20);
    testing::addDeterministicNoise(mesh, 0.02, 11);
    computeCurvature(mesh);
    computeRidgeDirections(mesh);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const Vec3d n = static_cast<Vec3d>(mesh.vertexNormals[v]);
        for (const Vec3d d : {mesh.ridgeDirection[v], mesh.ravineDirection[v]}) {
            ASSERT_TRUE(isFinite(d)) << v;
            if (d == Vec3d{}) continue;
            EXPECT_NEAR(length(d), 1.0, 1e-9) << v;
            EXPECT_NEAR(dot(d, n), 0.0, 1e-5) << v;
        }
    }
}

TEST(RidgeDirections, NonInteriorVerticesGetZero)
{
    TriangleMesh mesh = testing::makeCylinder(1.0, 2.0, 32, 8);
    computeCurvature(mesh);
    computeRidgeDirections(mesh);
    // Counts the skipped vertices, so the test cannot pass on a mesh that has no interior at all.
    int interior = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertexKind[v] == VertexKind::Interior) {
            ++interior;
            continue;
        }
        EXPECT_EQ(mesh.ridgeDirection[v], Vec3d{}) << v;
        EXPECT_EQ(mesh.ravineDirection[v], Vec3d{}) << v;
    }
    EXPECT_GT(interior, 0);
}

TEST(RidgeDirections, FlatMeshHasNoDirection)
{
    TriangleMesh mesh = testing::makeGrid(5, 5, 1.0);
    computeCurvature(mesh);
    computeRidgeDirections(mesh);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_EQ(mesh.ridgeDirection[v], Vec3d{}) << v;
        EXPECT_EQ(mesh.ravineDirection[v], Vec3d{}) << v;
    }
}

TEST(RidgeDirections, MissingCurvatureGivesZerosWithoutReadingIt)
{
    // computeCurvature is left out on purpose; the output arrays must still get one entry per
    // vertex.
    TriangleMesh mesh = testing::makeIcosphere(1.0, 2);
    computeRidgeDirections(mesh);
    ASSERT_EQ(static_cast<int>(mesh.ridgeDirection.size()), mesh.vertexCount);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_EQ(mesh.ridgeDirection[v], Vec3d{});
        EXPECT_EQ(mesh.ravineDirection[v], Vec3d{});
    }
}

} // namespace
} // namespace polyfold
