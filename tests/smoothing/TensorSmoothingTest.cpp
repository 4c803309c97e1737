#include "smoothing/TensorSmoothing.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// The flat hexagon fan (centre 0, ring 1..6 at unit distance) with the
// curvature arrays filled: max curvature 1 and min 0 everywhere, so the max
// direction survives the orthogonalisation.
TriangleMesh fanWithTensor()
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.maxCurvature.assign(mesh.vertexCount, 1.0);
    mesh.minCurvature.assign(mesh.vertexCount, 0.0);
    mesh.maxDirection.assign(mesh.vertexCount, Vec3d{1, 0, 0});
    mesh.minDirection.assign(mesh.vertexCount, Vec3d{0, 1, 0});
    return mesh;
}

Vec3d inPlane(double angle) { return {std::cos(angle), std::sin(angle), 0.0}; }

TEST(SmoothCurvatures, BlendsEachValueWithItsRingMean)
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.maxCurvature = {1, 2, 3, 4, 5, 6, 7};
    mesh.minCurvature = {-1, 0, 0, 0, 0, 0, 6};
    smoothCurvatures(mesh, 1, 0.25f);
    // Centre: ring 1..6, mean 4.5 (max) and 1 (min).
    EXPECT_DOUBLE_EQ(mesh.maxCurvature[0], 0.75 * 1 + 0.25 * 4.5);
    EXPECT_DOUBLE_EQ(mesh.minCurvature[0], 0.75 * -1 + 0.25 * 1.0);
    // Boundary vertex 1: its three ring entries are 2, 0 and 6 in some order.
    EXPECT_DOUBLE_EQ(mesh.maxCurvature[1], 0.75 * 2 + 0.25 * (3 + 1 + 7) / 3.0);
    EXPECT_DOUBLE_EQ(mesh.minCurvature[1], 0.75 * 0 + 0.25 * (0 - 1 + 6) / 3.0);
}

TEST(SmoothCurvatures, IterationsAreJacobiStepsAndEmptyRingsGetZero)
{
    TriangleMesh mesh = makeGrid(1, 1, 1.0);  // two triangles; every vertex sees the others
    mesh.setVertexCount(5);                   // vertex 4 is unreferenced
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
    finishMesh(mesh);
    mesh.maxCurvature = {4, 0, 0, 0, 9};
    mesh.minCurvature = {0, 0, 0, 0, -9};
    TriangleMesh twice = mesh;
    smoothCurvatures(mesh, 1, 1.0f);
    smoothCurvatures(mesh, 1, 1.0f);
    smoothCurvatures(twice, 2, 1.0f);
    EXPECT_EQ(mesh.maxCurvature, twice.maxCurvature);
    EXPECT_EQ(twice.maxCurvature[4], 0.0);
    EXPECT_EQ(twice.minCurvature[4], 0.0);
}

TEST(SmoothCurvatures, NothingBelowOneIterationOrWithoutCurvature)
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.maxCurvature = {1, 2, 3, 4, 5, 6, 7};
    mesh.minCurvature = {0, 0, 0, 0, 0, 0, 0};
    const DoubleArray before = mesh.maxCurvature;
    smoothCurvatures(mesh, 0, 0.5f);
    EXPECT_EQ(mesh.maxCurvature, before);
    mesh.minCurvature.clear();
    smoothCurvatures(mesh, 3, 0.5f);
    EXPECT_EQ(mesh.maxCurvature, before);
}

TEST(SmoothPrincipalDirections, FlatRegionAlignsTheDirectionsToOneLine)
{
    TriangleMesh mesh = makeGrid(6, 6, 1.0);
    mesh.maxCurvature.assign(mesh.vertexCount, 1.0);
    mesh.minCurvature.assign(mesh.vertexCount, 0.2);
    mesh.maxDirection.resize(mesh.vertexCount);
    mesh.minDirection.resize(mesh.vertexCount);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // Lines within 40 degrees of the x axis, oriented either way.
        const double angle = 0.7 * std::sin(2.3 * v) + (v % 3 == 0 ? std::numbers::pi : 0.0);
        mesh.maxDirection[v] = inPlane(angle);
        mesh.minDirection[v] = inPlane(angle + 1.0);
    }
    smoothPrincipalDirections(mesh, 60, 5.0f);
    const Vec3d reference = mesh.maxDirection[0];
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_GT(std::abs(dot(mesh.maxDirection[v], reference)), 0.999) << "vertex " << v;
        EXPECT_NEAR(length(mesh.maxDirection[v]), 1.0, 1e-12);
        EXPECT_NEAR(dot(mesh.maxDirection[v], mesh.minDirection[v]), 0.0, 1e-12);
        EXPECT_NEAR(length(mesh.minDirection[v]), 1.0, 1e-6);
    }
}

TEST(SmoothPrincipalDirections, OppositeDirectionsCountAsTheSameLine)
{
    // Three neighbours along u, three along -v: as lines they lie on both
    // sides of the centre's (1, 0, 0) and average to a line between them.
    const double a = 0.2, b = -0.4;
    TriangleMesh mesh = fanWithTensor();
    for (int j = 1; j <= 6; ++j) mesh.maxDirection[j] = j % 2 ? inPlane(a) : inPlane(b) * -1.0;
    smoothPrincipalDirections(mesh, 1, 5.0f);
    // Unit edges, sigma 5: w = exp(-beta^2 / 25), negative for -v.
    const Vec3d want = normalized(inPlane(a) * (3 * std::exp(-a * a / 25)) + inPlane(b) * (3 * std::exp(-b * b / 25)));
    expectNear(mesh.maxDirection[0], want, 1e-9);  // float ring positions: d^2 = 1 to 1e-7
    EXPECT_GT(dot(mesh.maxDirection[0], inPlane(0)), 0.99);
}

TEST(SmoothPrincipalDirections, NeighbourDirectionsAreTurnedIntoTheTangentPlane)
{
    // Every neighbour's normal is tilted by phi about x; its tangent
    // (0, cos phi, -sin phi) is carried onto (0, 1, 0) at the flat centre.
    const double phi = 0.5;
    TriangleMesh mesh = fanWithTensor();
    for (int j = 1; j <= 6; ++j) {
        mesh.vertexNormals[j] = static_cast<Vec3f>(Vec3d{0, std::sin(phi), std::cos(phi)});
        mesh.maxDirection[j] = {0, std::cos(phi), -std::sin(phi)};
    }
    mesh.maxDirection[0] = normalized(Vec3d{0.3, 1, 0});
    smoothPrincipalDirections(mesh, 1, 5.0f);
    expectNear(mesh.maxDirection[0], {0, 1, 0}, 1e-6);
    expectNear(mesh.minDirection[0], {-1, 0, 0}, 1e-6);  // n x max
}

TEST(SmoothPrincipalDirections, SumThatIsNotANumberKeepsTheDirection)
{
    // Neighbour 1 sits on the centre with the centre's own direction: beta = 0
    // over d = 0.
    TriangleMesh mesh = fanWithTensor();
    mesh.vertices[1] = mesh.vertices[0];
    const Vec3d own = normalized(Vec3d{0.6, 0.8, 0});
    mesh.maxDirection[0] = own;
    mesh.maxDirection[1] = own;
    smoothPrincipalDirections(mesh, 1, 5.0f);
    expectNear(mesh.maxDirection[0], own, 1e-15);
    EXPECT_TRUE(isFinite(mesh.minDirection[0]));
}

struct OrthogonalCase {
    const char* name;
    double kmax, kmin;
    Vec3d max, min;
    Vec3d wantMax, wantMin;
};

// Normal +z. n x (1, 0, 0) = (0, 1, 0); (0, 1, 0) x n = (1, 0, 0).
const OrthogonalCase orthogonalCases[] = {
    {"LargerMaxKeepsMax", 2.0, -1.0, {3, 0, 0}, {0.6, 0.8, 0}, {1, 0, 0}, {0, 1, 0}},
    {"LargerMinKeepsMin", 1.0, -2.0, {0.6, 0.8, 0}, {0, 2, 0}, {1, 0, 0}, {0, 1, 0}},
    {"TieKeepsMin", -1.5, 1.5, {0.6, 0.8, 0}, {0, 0.5, 0}, {1, 0, 0}, {0, 1, 0}},
    {"ZeroSurvivorZeroesBoth", 2.0, 1.0, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
};

class Orthogonalisation : public ::testing::TestWithParam<OrthogonalCase> {};

TEST_P(Orthogonalisation, DirectionOfTheLargerCurvatureWins)
{
    const OrthogonalCase& c = GetParam();
    TriangleMesh mesh = fanWithTensor();
    mesh.maxCurvature[0] = c.kmax;
    mesh.minCurvature[0] = c.kmin;
    mesh.maxDirection[0] = c.max;
    mesh.minDirection[0] = c.min;
    smoothPrincipalDirections(mesh, 0, 5.0f);
    expectNear(mesh.maxDirection[0], c.wantMax, 1e-12);
    expectNear(mesh.minDirection[0], c.wantMin, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, Orthogonalisation, ::testing::ValuesIn(orthogonalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothPrincipalDirections, WithoutCurvatureArraysNothingChanges)
{
    TriangleMesh mesh = fanWithTensor();
    mesh.minCurvature.clear();
    mesh.maxDirection[0] = {3, 0, 0};
    smoothPrincipalDirections(mesh, 2, 5.0f);
    EXPECT_EQ(mesh.maxDirection[0], (Vec3d{3, 0, 0}));
}

} // namespace
