#include "smoothing/BilaplacianFlow.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/MeanCurvatureFlow.h"
#include "smoothing/ModifiedMeanCurvatureFlow.h"
#include "smoothing/TaubinSmoothing.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct FlowCase {
    std::string name;
    std::function<void(TriangleMesh&, float step)> run;
    bool fixesBoundaryNeighbours;
};

const FlowCase flowCases[] = {
    {"Laplacian", [](TriangleMesh& m, float s) { laplacianFlow(m, 3, s); }, false},
    {"MeanCurvature", [](TriangleMesh& m, float s) { meanCurvatureFlow(m, 3, s * 0.01f); }, false},
    {"ModifiedMeanCurvature", [](TriangleMesh& m, float s) { modifiedMeanCurvatureFlow(m, 3, s); }, false},
    {"TaubinUniform", [](TriangleMesh& m, float s) { taubinSmoothing(m, 3, s, 0.1f, TaubinWeight::Uniform); }, false},
    {"TaubinInverseDistance",
     [](TriangleMesh& m, float s) { taubinSmoothing(m, 3, s, 0.1f, TaubinWeight::InverseDistance); }, false},
    {"TaubinCotangent", [](TriangleMesh& m, float s) { taubinSmoothing(m, 3, s, 0.1f, TaubinWeight::Cotangent); }, false},
    {"Bilaplacian", [](TriangleMesh& m, float s) { bilaplacianFlow(m, 3, s); }, true},
};

class ExplicitFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ExplicitFlow, FixedVerticesKeepExactPositionsAndInteriorMoves)
{
    TriangleMesh mesh = makeBumpyGrid();
    const Vec3fArray before = mesh.vertices;
    GetParam().run(mesh, 0.5f);
    int moved = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const bool fixed = GetParam().fixesBoundaryNeighbours ? touchesBoundary(mesh, v)
                                                              : mesh.vertexKind[v] != VertexKind::Interior;
        if (fixed)
            EXPECT_EQ(mesh.vertices[v], before[v]) << "vertex " << v;
        else
            moved += mesh.vertices[v] != before[v];
    }
    EXPECT_GT(moved, 0);
}

TEST_P(ExplicitFlow, HugeStepNeverWritesNonFiniteValues)
{
    TriangleMesh mesh = makeBumpyGrid();
    GetParam().run(mesh, 1e37f);
    EXPECT_TRUE(allFinite(mesh));
}

TEST_P(ExplicitFlow, CoincidentRingStaysInPlace)
{
    // Every ring triangle has zero area and every edge zero length.
    TriangleMesh mesh = makeHexagonFan();
    for (Vec3f& p : mesh.vertices) p = {1, 2, 3};
    GetParam().run(mesh, 0.5f);
    for (const Vec3f& p : mesh.vertices) EXPECT_EQ(p, (Vec3f{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(AllFlows, ExplicitFlow, ::testing::ValuesIn(flowCases),
                         [](const auto& info) { return info.param.name; });

TEST(ExplicitFlows, IterationCountBelowOneLeavesMeshUntouched)
{
    for (int count : {0, -3}) {
        TriangleMesh mesh = makeLiftedFan(1.0);
        laplacianFlow(mesh, count, 0.5f);
        meanCurvatureFlow(mesh, count, 0.5f);
        modifiedMeanCurvatureFlow(mesh, count, 0.5f);
        taubinSmoothing(mesh, count, 0.5f, 0.1f, TaubinWeight::Cotangent);
        bilaplacianFlow(mesh, count, 0.5f);
        EXPECT_EQ(mesh.vertices[0].z, 1.0f);
    }
}

TEST(LaplacianFlow, LiftedFanDecaysGeometrically)
{
    TriangleMesh mesh = makeLiftedFan(1.0);
    laplacianFlow(mesh, 4, 0.25f);
    EXPECT_NEAR(mesh.vertices[0].z, std::pow(0.75, 4), 1e-6);
    EXPECT_NEAR(mesh.vertices[0].x, 0.0, 1e-7);
}

TEST(LaplacianFlow, StepIsJacobi)
{
    // Interior vertices 5 and 6 of a 3 x 2 grid are neighbours: both moves use
    // the heights at the start of the step.
    TriangleMesh mesh = makeGrid(3, 2, 1.0);
    mesh.vertices[5].z = 1.0f;
    mesh.vertices[6].z = 2.0f;
    laplacianFlow(mesh, 1, 0.5f);
    EXPECT_NEAR(mesh.vertices[5].z, 1.0 + 0.5 * (2.0 / 6.0 - 1.0), 1e-6);
    EXPECT_NEAR(mesh.vertices[6].z, 2.0 + 0.5 * (1.0 / 6.0 - 2.0), 1e-6);
}

TEST(MeanCurvatureFlow, SphereShrinksRadially)
{
    // The flow's curvature vector is (4 / A) sum (cot a + cot b)(x_i - x_j):
    // 16 / (3R) along the inward normal on a fine sphere, as an average over
    // vertices (it varies with the local triangle shapes).
    const double radius = 2.0;
    const float step = 1e-3f;
    TriangleMesh mesh = makeIcosphere(radius, 4);
    const Vec3fArray before = mesh.vertices;
    meanCurvatureFlow(mesh, 1, step);
    double shrink = 0.0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const Vec3d p = static_cast<Vec3d>(before[v]);
        const Vec3d d = static_cast<Vec3d>(mesh.vertices[v]) - p;
        EXPECT_LT(length(d - dot(d, p) / dot(p, p) * p), 0.05 * length(d));
        shrink += radius - length(static_cast<Vec3d>(mesh.vertices[v]));
    }
    EXPECT_NEAR(shrink / mesh.vertexCount, step * 16.0 / (3.0 * radius), 0.02 * step * 16.0 / (3.0 * radius));
}

TEST(MeanCurvatureFlow, PlanarPatchDoesNotMove)
{
    TriangleMesh mesh = makeIntegerFan();
    meanCurvatureFlow(mesh, 5, 0.5f);
    EXPECT_EQ(mesh.vertices[0], (Vec3f{0, 0, 0}));
}

struct ModifiedCase {
    const char* name;
    Vec3d u;
    Vec3d k;
    double step;
    Vec3d expected;
};

const ModifiedCase modifiedCases[] = {
    // d = 0: the full umbrella vector, whatever the step.
    {"Perpendicular", {1, 0, 0}, {0, 0, 2}, 0.0, {1, 0, 0}},
    // d > 0: P = (k2 / d) U = (4 / 2) (1, 1, 0); step 0.25 keeps it within |U|.
    {"AlongWithinUmbrella", {1, 1, 0}, {0, 2, 0}, 0.25, {0.5, 0.5, 0}},
    // d > 0, step * P longer than U: U itself.
    {"AlongClamped", {1, 1, 0}, {0, 2, 0}, 1.0, {1, 1, 0}},
    // d < 0: P = (4 / -2) (1, -1, 0) = (-2, 2, 0); step (2K - P) = 0.25 (2, 2, 0).
    {"AgainstWithinUmbrella", {1, -1, 0}, {0, 2, 0}, 0.25, {0.5, 0.5, 0}},
    // d < 0 and too long: U mirrored about the plane normal to K.
    {"AgainstClamped", {1, -1, 0}, {0, 2, 0}, 1.0, {1, 1, 0}},
    {"NotANumber", {std::nan(""), 0, 0}, {1, 0, 0}, 0.5, {0, 0, 0}},
};

class ModifiedDisplacement : public ::testing::TestWithParam<ModifiedCase> {};

TEST_P(ModifiedDisplacement, MatchesHandComputation)
{
    const ModifiedCase& c = GetParam();
    expectNear(modifiedCurvatureDisplacement(c.u, c.k, c.step), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModifiedDisplacement, ::testing::ValuesIn(modifiedCases),
                         [](const auto& info) { return info.param.name; });

TEST(ModifiedMeanCurvatureFlow, StepZeroMovesOnlyVerticesWithZeroCurvatureProduct)
{
    // Planar integer fan: K = 0 exactly, so the centre moves by its whole U.
    TriangleMesh planar = makeIntegerFan();
    modifiedMeanCurvatureFlow(planar, 1, 0.0f);
    EXPECT_EQ(planar.vertices[0], (Vec3f{0.5f, 0, 0}));

    // Lifted fan: U and K both point down (d > 0), so step 0 leaves it in place.
    TriangleMesh lifted = makeLiftedFan(0.5);
    modifiedMeanCurvatureFlow(lifted, 1, 0.0f);
    EXPECT_EQ(lifted.vertices[0], (Vec3f{0, 0, 0.5f}));
}

TEST(BilaplacianFlow, SpikeOnRegularGridMatchesHandComputation)
{
    // A spike of height h far from the boundary: U_i = -h, U_j = h / 6 for the
    // six neighbours, all of valence 6, so B_i = -7h / 7 = -h.
    TriangleMesh mesh = makeGrid(10, 10, 1.0);
    const int centre = 5 * 11 + 5;
    const int far = 2 * 11 + 8;
    mesh.vertices[centre].z = 1.0f;
    bilaplacianFlow(mesh, 1, 0.5f);
    EXPECT_NEAR(mesh.vertices[centre].z, 0.5, 1e-6);
    EXPECT_EQ(mesh.vertices[far].z, 0.0f);
}

} // namespace
