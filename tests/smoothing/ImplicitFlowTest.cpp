#include "smoothing/ImplicitFlow.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct ImplicitCase {
    std::string name;
    std::function<void(TriangleMesh&, float)> step;
};

const ImplicitCase implicitCases[] = {
    {"Laplacian", [](TriangleMesh& m, float s) { implicitLaplacianFlow(m, s); }},
    {"MeanCurvature", [](TriangleMesh& m, float s) { implicitMeanCurvatureFlow(m, s); }},
};

class ImplicitStep : public ::testing::TestWithParam<ImplicitCase> {
protected:
    void SetUp() override { ::testing::internal::CaptureStdout(); }
    void TearDown() override { ::testing::internal::GetCapturedStdout(); }
};

TEST_P(ImplicitStep, NonInteriorVerticesKeepExactCoordinates)
{
    TriangleMesh mesh = makeBumpyGrid();
    const Vec3fArray before = mesh.vertices;
    GetParam().step(mesh, 0.8f);
    int moved = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertexKind[v] != VertexKind::Interior)
            EXPECT_EQ(mesh.vertices[v], before[v]);
        else
            moved += mesh.vertices[v] != before[v];
    }
    EXPECT_GT(moved, 0);
}

TEST_P(ImplicitStep, PlanarMeshInCoordinatePlaneStaysFinite)
{
    TriangleMesh mesh = makeGrid(6, 5, 0.5);
    mesh.vertices[15].x += 0.1f;
    finishMesh(mesh);
    GetParam().step(mesh, 1.0f);
    EXPECT_TRUE(allFinite(mesh));
    for (const Vec3f& p : mesh.vertices) EXPECT_EQ(p.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothFlows, ImplicitStep, ::testing::ValuesIn(implicitCases),
                         [](const auto& info) { return info.param.name; });

TEST(ImplicitLaplacianFlow, LiftedFanSolvesBackwardEuler)
{
    // (1 + step) z - step * (ring mean, 0) = h.
    TriangleMesh mesh = makeLiftedFan(1.0);
    ::testing::internal::CaptureStdout();
    implicitLaplacianFlow(mesh, 0.5f);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NEAR(mesh.vertices[0].z, 1.0 / 1.5, 1e-3);
    EXPECT_EQ(out.rfind("iter=   1 err=", 0), 0u) << out;
}

TEST(ImplicitMeanCurvatureFlow, LiftedFanSolvesBackwardEuler)
{
    // Equal angles theta at the ring corners: W = 24 cot(theta), D = 12 a,
    // so z = h / (1 + step * W / D).
    const double h = 0.8;
    const float step = 0.25f;
    TriangleMesh mesh = makeLiftedFan(h);
    const Vec3d o = static_cast<Vec3d>(mesh.vertices[0]);
    const Vec3d j = static_cast<Vec3d>(mesh.vertices[1]);
    const Vec3d k = static_cast<Vec3d>(mesh.vertices[2]);
    const double cotTheta = cotangentByAngle(j, o, k);
    const double a = 0.5 * length(cross(j - o, k - o));
    ::testing::internal::CaptureStdout();
    implicitMeanCurvatureFlow(mesh, step);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NEAR(mesh.vertices[0].z, h / (1.0 + step * 24.0 * cotTheta / (12.0 * a)), 1e-5);
    EXPECT_NEAR(mesh.vertices[0].x, 0.0, 1e-5);
}

// On this singular system every iterate is worse than not moving at all
// (|b - A b| / |b| = sqrt(78 / 5) for b = (1, 0, 2)): the step is left out
// and the positions stay exactly as they were.
TEST(ImplicitStepOutcome, SolveWorseThanItsStartLeavesThePositions)
{
    const std::vector<double> rows = {3, -1, -2, -3, -3, -2, 3, 3, 2};
    SparseMatrix matrix;
    matrix.allocate(12);
    matrix.ija[1] = 5;
    int k = 4;
    for (int i = 1; i <= 3; ++i) {
        matrix.sa[i] = rows[(i - 1) * 4];
        for (int j = 1; j <= 3; ++j)
            if (j != i) {
                matrix.sa[++k] = rows[(i - 1) * 3 + (j - 1)];
                matrix.ija[k] = j;
            }
        matrix.ija[i + 1] = k + 1;
    }
    TriangleMesh mesh = meshFrom({{1, 1, 1}, {0, 0, 0}, {2, 2, 2}}, {});
    const Vec3fArray before = mesh.vertices;
    ::testing::internal::CaptureStdout();
    const ImplicitStepOutcome outcome = solveImplicitStep(mesh, matrix, 1e-5);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(outcome.applied);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(outcome.startError[axis], std::sqrt(78.0 / 5.0), 1e-12);
        EXPECT_GT(outcome.error[axis], outcome.startError[axis]);
    }
    EXPECT_EQ(mesh.vertices, before);
}

TEST(ImplicitStepOutcome, ConvergedStepIsKept)
{
    TriangleMesh mesh = makeLiftedFan(1.0);
    ::testing::internal::CaptureStdout();
    const ImplicitStepOutcome outcome = implicitMeanCurvatureFlow(mesh, 0.25f);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(outcome.applied);
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(outcome.error[axis], 1e-5);
    EXPECT_LT(mesh.vertices[0].z, 1.0f);
}

// A sphere of radius 10 beside one of radius 0.1: mean curvature flow
// collapses the small one within a few steps of 0.001, its triangles
// degenerate and the solve diverges. Diverged steps are left out whole, so
// the large sphere stays a sphere that shrank by no more than the flow's
// speed (4/3)/R allows over 20 steps, instead of being thrown hundreds of
// units away.
TEST(ImplicitStepOutcome, CollapsingComponentDoesNotThrowTheRestAway)
{
    const TriangleMesh big = makeIcosphere(10.0, 2);
    TriangleMesh mesh = joinMeshes(big, makeIcosphere(0.1, 1), {15, 0, 0});
    int leftOut = 0;
    ::testing::internal::CaptureStdout();
    for (int step = 0; step < 20; ++step) {
        const Vec3fArray before = mesh.vertices;
        const ImplicitStepOutcome outcome = implicitMeanCurvatureFlow(mesh, 0.001f);
        if (!outcome.applied) {
            ++leftOut;
            ASSERT_EQ(mesh.vertices, before) << step;
        }
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_GT(leftOut, 0);
    for (int v = 0; v < big.vertexCount; ++v) {
        const double r = length(static_cast<Vec3d>(mesh.vertices[v]));
        EXPECT_LE(r, 10.0 + 1e-4) << v;
        EXPECT_GE(r, 10.0 - 20 * 0.001 * (4.0 / 3.0) / 10.0 * 1.5) << v;
    }
    EXPECT_TRUE(allFinite(mesh));
}

} // namespace
