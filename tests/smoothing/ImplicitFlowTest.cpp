#include "smoothing/ImplicitFlow.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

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
    const std::vector<Vec3f> before = mesh.vertices;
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

} // namespace
