#include "smoothing/TaubinSmoothing.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// The integer fan with its centre lifted off the plane: an irregular ring.
TriangleMesh liftedIntegerFan() { return makeIntegerFan({0.25f, 0.125f, 0.5f}); }

Vec3d position(const TriangleMesh& mesh, int v) { return static_cast<Vec3d>(mesh.vertices[v]); }

TEST(TaubinDisplacement, UniformIsRingCentroidMinusVertex)
{
    const TriangleMesh mesh = liftedIntegerFan();
    Vec3d centroid{};
    for (int v = 1; v <= 6; ++v) centroid += position(mesh, v) / 6.0;
    expectNear(taubinDisplacement(mesh, 0, TaubinWeight::Uniform), centroid - position(mesh, 0), 1e-12);
}

TEST(TaubinDisplacement, InverseDistanceWeightsByOneOverEdgeLength)
{
    const TriangleMesh mesh = liftedIntegerFan();
    const Vec3d xi = position(mesh, 0);
    Vec3d sum{};
    double weights = 0.0;
    for (int v = 1; v <= 6; ++v) {
        const double w = 1.0 / length(position(mesh, v) - xi);
        sum += w * (position(mesh, v) - xi);
        weights += w;
    }
    expectNear(taubinDisplacement(mesh, 0, TaubinWeight::InverseDistance), sum / weights, 1e-12);
}

TEST(TaubinDisplacement, CotangentWeightsFromOppositeAngles)
{
    const TriangleMesh mesh = liftedIntegerFan();
    const Vec3d xi = position(mesh, 0);
    double w[7] = {};
    for (int t = 0; t < 6; ++t) {
        const int j = 1 + t;
        const int k = 1 + (t + 1) % 6;
        w[j] += cotangentByAngle(position(mesh, k), xi, position(mesh, j));
        w[k] += cotangentByAngle(position(mesh, j), xi, position(mesh, k));
    }
    Vec3d sum{};
    double total = 0.0;
    for (int j = 1; j <= 6; ++j) {
        sum += w[j] * (position(mesh, j) - xi);
        total += w[j];
    }
    expectNear(taubinDisplacement(mesh, 0, TaubinWeight::Cotangent), sum / total, 1e-9);
}

TEST(TaubinDisplacement, ZeroDistancesAndZeroAreasAreSkipped)
{
    // One neighbour sits on the centre: it is skipped by 1/d, and its two
    // triangles have zero cross product for the cotangent weights.
    TriangleMesh mesh = makeHexagonFan();
    mesh.vertices[1] = mesh.vertices[0];
    finishMesh(mesh);
    for (TaubinWeight w : {TaubinWeight::InverseDistance, TaubinWeight::Cotangent}) EXPECT_TRUE(isFinite(taubinDisplacement(mesh, 0, w)));
    EXPECT_EQ(taubinDisplacement(mesh, 1, TaubinWeight::InverseDistance), Vec3d{});  // a boundary vertex
}

TEST(TaubinSmoothing, PassPairsAlternateLambdaAndMu)
{
    // On the lifted regular fan every weight choice gives D = (0, 0, -z), so
    // each pair multiplies the height by (1 - lambda)(1 - mu), mu = -0.526...
    const double lambda = 0.5;
    const double mu = lambda / (0.1f * lambda - 1.0);
    EXPECT_NEAR(mu, -0.526315, 1e-5);
    for (TaubinWeight w : {TaubinWeight::Uniform, TaubinWeight::InverseDistance, TaubinWeight::Cotangent}) {
        TriangleMesh mesh = makeLiftedFan(1.0);
        taubinSmoothing(mesh, 3, 0.5f, 0.1f, w);
        EXPECT_NEAR(mesh.vertices[0].z, std::pow((1 - lambda) * (1 - mu), 3), 1e-5) << "weight " << static_cast<int>(w);
    }
}

TEST(TaubinSmoothing, UnboundedMuLeavesMeshUnchanged)
{
    TriangleMesh mesh = makeBumpyGrid();
    const Vec3fArray before = mesh.vertices;
    taubinSmoothing(mesh, 2, 10.0f, 0.1f, TaubinWeight::Uniform);
    EXPECT_EQ(mesh.vertices, before);
}

} // namespace
