/*
 * Checks the integrators that move mesh vertices to fit the smoothed normals held in faceNormals.
 * A test builds a fixture mesh, usually overwrites its normals, runs an integrator and inspects
 * the positions. Grid tests look at which vertices move, while fan tests compare vertex 0 with a
 * closed form, central differences or a second run. The integrators change the mesh in place, so
 * the starting positions must be copied before the call.
 */
#include "smoothing/FaceNormalIntegration.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct IntegratorCase {
    // Becomes the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    std::function<void(TriangleMesh&, float)> run;
};

const IntegratorCase integrators[] = {
    {"Distance", [](TriangleMesh& m, float s) { integrateByDistance(m, s); }},
    {"Derivative", [](TriangleMesh& m, float s) { integrateByDerivative(m, s); }},
    {"DerivativePower3", [](TriangleMesh& m, float s) { integrateByDerivativePower(m, s, 3); }},
};

class Integrator : public ::testing::TestWithParam<IntegratorCase> {};

TEST_P(Integrator, FlatRegionWithItsOwnNormalsDoesNotMove)
{
    TriangleMesh mesh = makeJitteredFlatGrid();
    const Vec3fArray before = mesh.vertices;
    GetParam().run(mesh, 0.5f);
    // Exact equality: a zero error has to give a displacement of exactly zero, not merely a small
    // one.
    EXPECT_EQ(mesh.vertices, before);
}

TEST_P(Integrator, OnlyInteriorVerticesMove)
{
    TriangleMesh mesh = makeBumpyGrid();
    const Vec3fArray before = mesh.vertices;
    // Makes the bumpy faces disagree with their normals; otherwise the interior might have no
    // reason to move.
    for (Vec3f& n : mesh.faceNormals) n = {0, 0, 1};
    GetParam().run(mesh, 0.5f);
    int moved = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertexKind[v] != VertexKind::Interior)
            EXPECT_EQ(mesh.vertices[v], before[v]);
        else
            moved += mesh.vertices[v] != before[v];
    }
    // Keeps an integrator that does nothing from passing.
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(allFinite(mesh));
}

INSTANTIATE_TEST_SUITE_P(All, Integrator, ::testing::ValuesIn(integrators),
                         [](const auto& info) { return info.param.name; });

// Hexagon fan with its centre at height h and every smoothed normal +z.
TriangleMesh liftedFanFacingUp(double h)
{
    TriangleMesh mesh = makeLiftedFan(h);
    for (Vec3f& n : mesh.faceNormals) n = {0, 0, 1};
    return mesh;
}

TEST(FaceNormalIntegration, DistanceMovesTheApexOntoThePlanesOfItsFaces)
{
    // Every centroid is at height h/3, so D = -(2h/3) z.
    TriangleMesh mesh = liftedFanFacingUp(0.6);
    integrateByDistance(mesh, 0.3f);
    // With h = 0.6, D = -0.4 and the step 0.3 moves the apex by -0.12, to 0.48.
    expectNear(static_cast<Vec3d>(mesh.vertices[0]), {0, 0, 0.6 * (1 - 0.2)}, 1e-6);
}

TEST(FaceNormalIntegration, DerivativeFollowsTheAreaGradient)
{
    // Total area 3 sqrt(3/4 + h^2); the projected fan is flat and symmetric,
    // so D = (1/6)(-2 dA/dh) z = -h / sqrt(3/4 + h^2) z.
    const double h = 0.6;
    TriangleMesh mesh = liftedFanFacingUp(h);
    integrateByDerivative(mesh, 0.25f);
    // Here sqrt(0.75 + 0.36) is about 1.0536, so the apex drops by about 0.1424 to 0.4576.
    expectNear(static_cast<Vec3d>(mesh.vertices[0]), {0, 0, h - 0.25 * h / std::sqrt(0.75 + h * h)}, 1e-6);
}

// A skewed fan with hand-set smoothed normals, and the same quantities
// measured without the integrator: areas, projected areas, and their
// gradients with respect to the centre by central differences.
struct SkewedFan {
    TriangleMesh mesh;

    SkewedFan()
        : mesh(makeHexagonFan())
    {
        mesh.vertices[0] = {0.1f, -0.05f, 0.4f};
        finishMesh(mesh);
        // Set after finishMesh, so nothing it writes can replace these normals. Each is a unit
        // vector tilted 0.15 f radians from +z, from 0 for face 0 up to 0.75 for face 5, in a
        // different direction per face.
        for (int f = 0; f < 6; ++f) {
            const double t = 0.15 * f, p = 1.1 * f;
            mesh.faceNormals[f] = static_cast<Vec3f>(Vec3d{std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)});
        }
    }

    // (area, projected area) of face f with its centre at x.
    std::pair<double, double> areas(int f, Vec3d x) const
    {
        const Face& t = mesh.faces[f];
        const Vec3d a = static_cast<Vec3d>(mesh.vertices[t[1]]) - x;
        const Vec3d b = static_cast<Vec3d>(mesh.vertices[t[2]]) - x;
        const Vec3d nu = static_cast<Vec3d>(mesh.faceNormals[f]);
        // Removes the part of each edge along nu; this is a projection only while nu has unit
        // length.
        const Vec3d pa = a - nu * dot(a, nu), pb = b - nu * dot(b, nu);
        // Taking lengths drops the sign, so a face turned away from its normal still has a
        // positive projected area.
        return {0.5 * length(cross(a, b)), 0.5 * length(cross(pa, pb))};
    }

    // -2 times the gradient of (area - projected area) of face f.
    Vec3d mismatchDescent(int f, Vec3d x) const
    {
        // Needs double precision: near 0.4 a float resolves only about 3e-8, or 3% of this step.
        const double step = 1e-6;
        Vec3d g{};
        for (int k = 0; k < 3; ++k) {
            Vec3d up = x, down = x;
            up[k] += step;
            down[k] -= step;
            const auto [au, pu] = areas(f, up);
            const auto [ad, pd] = areas(f, down);
            g[k] = -2.0 * ((au - pu) - (ad - pd)) / (2 * step);
        }
        return g;
    }
};

TEST(FaceNormalIntegration, DerivativeAveragesTheMismatchGradients)
{
    SkewedFan fan;
    const Vec3d x = static_cast<Vec3d>(fan.mesh.vertices[0]);
    Vec3d sum{};
    for (int f = 0; f < 6; ++f) sum += fan.mismatchDescent(f, x);
    integrateByDerivative(fan.mesh, 0.2f);
    expectNear(static_cast<Vec3d>(fan.mesh.vertices[0]), x + sum * (0.2 / 6), 1e-5);
}

TEST(FaceNormalIntegration, PowerTwoWeightsEachTriangleByTwiceOneMinusProjectedOverArea)
{
    SkewedFan fan;
    const Vec3d x = static_cast<Vec3d>(fan.mesh.vertices[0]);
    Vec3d sum{};
    double weights = 0.0;
    for (int f = 0; f < 6; ++f) {
        const auto [area, projected] = fan.areas(f, x);
        // A face lying square to its normal has ratio 1 and weight 0; one with half its area
        // projected has weight 1.
        const double w = 2.0 * (1.0 - projected / area);
        sum += fan.mismatchDescent(f, x) * w;
        weights += w;
    }
    // The sum is divided by the total weight below, so zero must stop the test here.
    ASSERT_GT(weights, 0.0);
    integrateByDerivativePower(fan.mesh, 0.2f, 2);
    expectNear(static_cast<Vec3d>(fan.mesh.vertices[0]), x + sum * (0.2 / weights), 1e-5);
    EXPECT_NE(fan.mesh.vertices[0], static_cast<Vec3f>(x));
}

TEST(FaceNormalIntegration, PowerOneEqualsThePlainDerivative)
{
    SkewedFan plain, power;
    integrateByDerivative(plain.mesh, 0.2f);
    integrateByDerivativePower(power.mesh, 0.2f, 1);
    // Both fans start identical, so power 1 must reproduce the plain result exactly, without a
    // tolerance.
    EXPECT_EQ(plain.mesh.vertices, power.mesh.vertices);
}

TEST(FaceNormalIntegration, ZeroAreaRingTriangleStopsOnlyTheWeightedForm)
{
    SkewedFan fan;
    fan.mesh.vertices[2] = fan.mesh.vertices[1];  // face 0 = (0, 1, 2) collapses
    finishMesh(fan.mesh);
    // Unit length, as 0.09 + 0.91 = 1. The tilt gives a face that still has area a mismatch, so
    // the plain form has something to follow.
    fan.mesh.faceNormals[1] = {0.3f, 0.0f, 0.953939f};
    TriangleMesh plain = fan.mesh;
    integrateByDerivativePower(fan.mesh, 0.2f, 2);
    // The copy was taken before the run and still holds the start. For the collapsed face,
    // projected over area is 0/0, and the weighted form leaves the centre where it was.
    EXPECT_EQ(fan.mesh.vertices[0], plain.vertices[0]);
    const Vec3f before = plain.vertices[0];
    integrateByDerivative(plain, 0.2f);
    EXPECT_NE(plain.vertices[0], before);
    EXPECT_TRUE(allFinite(plain));
}

TEST(FaceNormalIntegration, RunsTheSelectedIntegrationTheGivenNumberOfTimes)
{
    TriangleMesh once = liftedFanFacingUp(0.6);
    TriangleMesh twice = once;
    integrateByDistance(once, 0.3f);
    integrateByDistance(once, 0.3f);
    // Two iterations must match two direct calls exactly, each starting from the positions the
    // last one left.
    integrateFaceNormals(twice, {IntegrationError::Distance, 2, 0.3f, 1});
    EXPECT_EQ(once.vertices, twice.vertices);

    TriangleMesh power = liftedFanFacingUp(0.6);
    TriangleMesh direct = power;
    // A derivative run with power 3 must take the weighted path.
    integrateFaceNormals(power, {IntegrationError::Derivative, 1, 0.3f, 3});
    integrateByDerivativePower(direct, 0.3f, 3);
    EXPECT_EQ(power.vertices, direct.vertices);

    TriangleMesh none = liftedFanFacingUp(0.6);
    const Vec3fArray before = none.vertices;
    // Zero iterations must leave the positions untouched.
    integrateFaceNormals(none, {IntegrationError::Derivative, 0, 0.3f, 1});
    EXPECT_EQ(none.vertices, before);
}

} // namespace
