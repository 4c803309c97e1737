#include "curvature/Curvature.h"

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

using testing::finishMesh;
using testing::meshFrom;

const double kInvSqrt2 = 1.0 / std::numbers::sqrt2;

void expectVecNear(Vec3d actual, Vec3d expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void reverseOrientation(TriangleMesh& mesh)
{
    for (Face& f : mesh.faces) std::swap(f[1], f[2]);
    finishMesh(mesh);
}

bool hasEstimate(const TriangleMesh& mesh, int v)
{
    return mesh.maxDirection[v] != Vec3d{} || mesh.minDirection[v] != Vec3d{};
}

// --- sphere ------------------------------------------------------------------

// The estimator reads each neighbour's normal change, which on a sphere is
// exactly 1/R along every edge; what splits the two curvatures apart is the
// irregularity of the ring (the tensor weights T T^T are not isotropic), which
// enters the curvatures four-fold and does not shrink with refinement. Their
// mean (the trace) stays close to 1/R.
struct SphereCase {
    std::string name;
    double radius;
    std::function<TriangleMesh()> make;
    double principalTolerance;  // relative, per vertex
    double meanTolerance;       // relative, per vertex
};

class SphereCurvature : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereCurvature, BothCurvaturesPositiveNearInverseRadius)
{
    const SphereCase& c = GetParam();
    TriangleMesh mesh = c.make();
    computeCurvature(mesh);
    const double expected = 1.0 / c.radius;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_GT(mesh.minCurvature[v], 0.0) << v;
        EXPECT_NEAR(mesh.maxCurvature[v], expected, c.principalTolerance * expected) << v;
        EXPECT_NEAR(mesh.minCurvature[v], expected, c.principalTolerance * expected) << v;
        EXPECT_NEAR(0.5 * (mesh.maxCurvature[v] + mesh.minCurvature[v]), expected,
                    c.meanTolerance * expected)
            << v;
    }
}

TEST_P(SphereCurvature, InwardNormalsNegateAndSwap)
{
    const SphereCase& c = GetParam();
    TriangleMesh outward = c.make();
    computeCurvature(outward);
    TriangleMesh inward = c.make();
    reverseOrientation(inward);
    computeCurvature(inward);
    for (int v = 0; v < outward.vertexCount; ++v) {
        EXPECT_LT(inward.maxCurvature[v], 0.0) << v;
        EXPECT_NEAR(inward.maxCurvature[v], -outward.minCurvature[v], 1e-9) << v;
        EXPECT_NEAR(inward.minCurvature[v], -outward.maxCurvature[v], 1e-9) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spheres, SphereCurvature,
    ::testing::Values(SphereCase{"icosphere", 2.0, [] { return testing::makeIcosphere(2.0, 4); }, 0.25, 0.07},
                      SphereCase{"uvsphere", 0.5, [] { return testing::makeUVSphere(0.5, 40, 40); }, 0.7, 0.2}),
    [](const auto& info) { return info.param.name; });

// --- orientation reversal on an anisotropic surface ---------------------------

TEST(CurvatureOrientation, ReversedTorusSwapsDirections)
{
    TriangleMesh outward = testing::makeTorus(2.0, 0.5, 48, 24);
    computeCurvature(outward);
    TriangleMesh inward = testing::makeTorus(2.0, 0.5, 48, 24);
    reverseOrientation(inward);
    computeCurvature(inward);
    for (int v = 0; v < outward.vertexCount; ++v) {
        EXPECT_NEAR(inward.maxCurvature[v], -outward.minCurvature[v], 1e-9) << v;
        EXPECT_NEAR(inward.minCurvature[v], -outward.maxCurvature[v], 1e-9) << v;
        EXPECT_NEAR(std::fabs(dot(inward.maxDirection[v], outward.minDirection[v])), 1.0, 1e-6) << v;
        EXPECT_NEAR(std::fabs(dot(inward.minDirection[v], outward.maxDirection[v])), 1.0, 1e-6) << v;
    }
}

// --- cylinder: the estimator's known bias on a lattice ----------------------------

// On a cylinder lattice with square cells every interior ring holds two
// neighbours around (normal change 1/R), two along the axis (0) and two on one
// diagonal at 45 degrees, whose normal change over the edge is cos 45 / R
// where the normal curvature would be cos^2 45 / R. All six weights are equal,
// so in the (around, axis) frame R M = [[2 + c, c], [c, c]] / 6 with
// c = cos 45 = 1/sqrt 2. Its eigenvalues a > b give R k = 3a - b and 3b - a,
// about 1.385 and -0.247 instead of 1 and 0, and its eigenvectors lean
// atan(2c / (2 + c - c)) / 2 = 17.6 degrees off the axes.
TEST(CurvatureCylinder, SquareLatticeGivesTheKnownBiasedTensor)
{
    const double radius = 1.0;
    const int around = 64, along = 20;
    const double side = 2.0 * radius * std::sin(std::numbers::pi / around);
    TriangleMesh mesh = testing::makeCylinder(radius, side * along, around, along);
    computeCurvature(mesh);

    const double c = 1.0 / std::numbers::sqrt2;
    const double m11 = (2.0 + c) / 6.0, m12 = c / 6.0, m22 = c / 6.0;
    const double half = 0.5 * (m11 + m22);
    const double root = std::sqrt(0.25 * (m11 - m22) * (m11 - m22) + m12 * m12);
    const double a = half + root, b = half - root;
    const double lean = 0.5 * std::atan2(2.0 * m12, m11 - m22);

    // Rows next to the rims are left out: the rim vertices' normals lean.
    auto awayFromRims = [&](int v) {
        if (mesh.vertexKind[v] != VertexKind::Interior) return false;
        for (int q : mesh.vertexRing[v])
            if (mesh.vertexKind[q] != VertexKind::Interior) return false;
        return true;
    };
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (!awayFromRims(v)) continue;
        const Vec3d p = static_cast<Vec3d>(mesh.vertices[v]);
        const Vec3d aroundDirection = normalized(Vec3d{-p.y, p.x, 0.0});
        EXPECT_NEAR(mesh.maxCurvature[v] * radius, 3 * a - b, 3e-3) << v;
        EXPECT_NEAR(mesh.minCurvature[v] * radius, 3 * b - a, 3e-3) << v;
        EXPECT_NEAR(std::fabs(dot(mesh.maxDirection[v], aroundDirection)), std::cos(lean), 1e-3) << v;
        EXPECT_NEAR(std::fabs(mesh.minDirection[v].z), std::cos(lean), 1e-3) << v;
    }
}

// --- planar vertices -------------------------------------------------------------

// Regular hexagon fan around vertex 0 in the plane spanned by axes e1, e2;
// faces counter-clockwise about e1 x e2.
TriangleMesh planarFan(Vec3d e1, Vec3d e2)
{
    Vec3fArray v = {{0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        const double a = std::numbers::pi / 3.0 * i;
        v.push_back(static_cast<Vec3f>(e1 * std::cos(a) + e2 * std::sin(a)));
    }
    FaceArray f;
    for (int i = 0; i < 6; ++i) f.push_back({0, 1 + i, 1 + (i + 1) % 6});
    return meshFrom(std::move(v), std::move(f));
}

struct PlanarCase {
    std::string name;
    Vec3d e1, e2;        // normal = e1 x e2
    Vec3d maxDirection;  // (u + v) / sqrt 2 of the reflection's tangent basis
    Vec3d minDirection;  // (u - v) / sqrt 2, oriented
};

class PlanarVertex : public ::testing::TestWithParam<PlanarCase> {};

TEST_P(PlanarVertex, ZeroCurvatureAndDiagonalBasisDirections)
{
    const PlanarCase& c = GetParam();
    TriangleMesh mesh = planarFan(c.e1, c.e2);
    computeCurvature(mesh);
    EXPECT_EQ(mesh.maxCurvature[0], 0.0);
    EXPECT_EQ(mesh.minCurvature[0], 0.0);
    expectVecNear(mesh.maxDirection[0], c.maxDirection, 1e-7);
    expectVecNear(mesh.minDirection[0], c.minDirection, 1e-7);
}

// N = +z: reflection vector (1, 0, 1)/sqrt 2, u = +y, v = -x; (N x max) . (u - v)
// is negative, so the minimal direction is turned round.
// N = -x: reflection vector +x, u = +y, v = +z; already right-handed.
INSTANTIATE_TEST_SUITE_P(
    Normals, PlanarVertex,
    ::testing::Values(PlanarCase{"normalZ", {1, 0, 0}, {0, 1, 0},
                                 {-kInvSqrt2, kInvSqrt2, 0}, {-kInvSqrt2, -kInvSqrt2, 0}},
                      PlanarCase{"normalMinusX", {0, 0, 1}, {0, 1, 0},
                                 {0, kInvSqrt2, kInvSqrt2}, {0, kInvSqrt2, -kInvSqrt2}}),
    [](const auto& info) { return info.param.name; });

// A vertex whose tangential block is already diagonal with distinct entries:
// four neighbours along the axes, bent only across x. The axes must stay the
// principal directions (no 45-degree turn).
TEST(CurvatureTensor, DiagonalBlockKeepsItsAxes)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, -1}, {0, 1, 0}, {-1, 0, -1}, {0, -1, 0}},
                                 {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
    ASSERT_EQ(mesh.vertexKind[0], VertexKind::Interior);
    ASSERT_EQ(mesh.vertexNormals[0], (Vec3f{0, 0, 1}));
    computeCurvature(mesh);
    EXPECT_GT(mesh.maxCurvature[0], 0.0);
    EXPECT_NEAR(std::fabs(mesh.maxDirection[0].x), 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(mesh.minDirection[0].y), 1.0, 1e-12);
}

// --- weights of open rings ---------------------------------------------------------

// Boundary vertex 0 with ring (1, 2, 3) over two triangles of area 1/2; only
// neighbour 1 has a tilted normal (60 degrees about y), giving a directional
// curvature of 2 sin 30 = 1 along x. The open-ring weights are 1/2, 1, 1/2
// (W = 2), so the tensor block is diag(0, 1/4) in (y, x) and the curvatures are
// 3/4 and -1/4. Wrapping the ring round (adding triangle 0-3-1) would give 1 and 0.
TEST(CurvatureWeights, BoundaryEndsUseOneTriangleEach)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}},
                                 {{0, 1, 2}, {0, 2, 3}});
    ASSERT_EQ(mesh.vertexKind[0], VertexKind::Boundary);
    ASSERT_EQ(mesh.vertexRingSize(0), 3);
    const float s = std::sin(std::numbers::pi_v<float> / 3), c = 0.5f;
    mesh.vertexNormals = {{0, 0, 1}, {s, 0, c}, {0, 0, 1}, {0, 0, 1}};
    computeCurvature(mesh);
    EXPECT_NEAR(mesh.maxCurvature[0], 0.75, 1e-6);
    EXPECT_NEAR(mesh.minCurvature[0], -0.25, 1e-6);
    EXPECT_NEAR(std::fabs(mesh.maxDirection[0].x), 1.0, 1e-12);
}

// --- degenerate neighbourhoods --------------------------------------------------------

struct DegenerateCase {
    std::string name;
    std::function<TriangleMesh()> make;
    std::vector<int> zeroVertices;
};

class DegenerateNeighbourhood : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateNeighbourhood, GivesZerosAndFiniteValues)
{
    TriangleMesh mesh = GetParam().make();
    computeCurvature(mesh);
    ASSERT_EQ(static_cast<int>(mesh.maxCurvature.size()), mesh.vertexCount);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_TRUE(std::isfinite(mesh.maxCurvature[v]) && std::isfinite(mesh.minCurvature[v]) &&
                    isFinite(mesh.maxDirection[v]) && isFinite(mesh.minDirection[v]))
            << v;
    }
    for (int v : GetParam().zeroVertices) {
        EXPECT_EQ(mesh.maxCurvature[v], 0.0) << v;
        EXPECT_EQ(mesh.minCurvature[v], 0.0) << v;
        EXPECT_EQ(mesh.maxDirection[v], Vec3d{}) << v;
        EXPECT_EQ(mesh.minDirection[v], Vec3d{}) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateNeighbourhood,
    ::testing::Values(
        // Every corner has a ring of two.
        DegenerateCase{"ringOfTwo", [] { return testing::makeSingleTriangle(); }, {0, 1, 2}},
        // Vertex 3 belongs to no face.
        DegenerateCase{"isolatedVertex",
                       [] { return meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}}); },
                       {3}},
        // Interior vertex 0 whose ring triangles are all collinear: W = 0.
        DegenerateCase{"zeroAreaRing",
                       [] {
                           return meshFrom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-1, 0, 0}},
                                           {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
                       },
                       {0}},
        // Vertex 1 sits on vertex 0: that neighbour is skipped, nothing breaks.
        DegenerateCase{"coincidentNeighbour",
                       [] {
                           TriangleMesh m = testing::makeHexagonFan();
                           m.vertices[1] = m.vertices[0];
                           finishMesh(m);
                           return m;
                       },
                       {}}),
    [](const auto& info) { return info.param.name; });

// --- frame invariants over many meshes ---------------------------------------------

void expectFrameInvariants(const TriangleMesh& mesh)
{
    int estimated = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const double kmax = mesh.maxCurvature[v], kmin = mesh.minCurvature[v];
        const Vec3d dmax = mesh.maxDirection[v], dmin = mesh.minDirection[v];
        ASSERT_TRUE(std::isfinite(kmax) && std::isfinite(kmin) && isFinite(dmax) && isFinite(dmin)) << v;
        ASSERT_LE(kmin, kmax) << v;
        if (!hasEstimate(mesh, v)) {
            ASSERT_EQ(kmax, 0.0) << v;
            ASSERT_EQ(kmin, 0.0) << v;
            continue;
        }
        ++estimated;
        const Vec3d n = static_cast<Vec3d>(mesh.vertexNormals[v]);
        ASSERT_NEAR(length(dmax), 1.0, 1e-6) << v;
        ASSERT_NEAR(length(dmin), 1.0, 1e-6) << v;
        ASSERT_NEAR(dot(dmax, dmin), 0.0, 1e-6) << v;
        ASSERT_NEAR(dot(dmax, n), 0.0, 1e-5) << v;
        ASSERT_NEAR(dot(dmin, n), 0.0, 1e-5) << v;
        ASSERT_GE(dot(cross(n, dmax), dmin), 0.0) << v;
    }
    EXPECT_GT(estimated, 0);
}

struct MeshCase {
    std::string name;
    std::function<TriangleMesh()> make;
};

class FrameInvariants : public ::testing::TestWithParam<MeshCase> {};

TEST_P(FrameInvariants, HoldAtEveryVertex)
{
    TriangleMesh mesh = GetParam().make();
    computeCurvature(mesh);
    expectFrameInvariants(mesh);
}

TEST_P(FrameInvariants, SecondCallReplacesWithIdenticalValues)
{
    TriangleMesh mesh = GetParam().make();
    computeCurvature(mesh);
    const DoubleArray kmax = mesh.maxCurvature, kmin = mesh.minCurvature;
    const Vec3dArray dmax = mesh.maxDirection, dmin = mesh.minDirection;
    mesh.maxCurvature.assign(3, 7.0);
    computeCurvature(mesh);
    EXPECT_EQ(mesh.maxCurvature, kmax);
    EXPECT_EQ(mesh.minCurvature, kmin);
    EXPECT_EQ(mesh.maxDirection, dmax);
    EXPECT_EQ(mesh.minDirection, dmin);
}

TriangleMesh noisyTorus()
{
    TriangleMesh m = testing::makeTorus(3.0, 1.0, 40, 20);
    testing::addDeterministicNoise(m, 0.02, 7);
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Generated, FrameInvariants,
    ::testing::Values(MeshCase{"tetrahedron", [] { return testing::makeTetrahedron(); }},
                      MeshCase{"icosphere", [] { return testing::makeIcosphere(1.0, 3); }},
                      MeshCase{"uvsphere", [] { return testing::makeUVSphere(1.0, 30, 31); }},
                      MeshCase{"torus", [] { return testing::makeTorus(2.0, 0.5, 48, 24); }},
                      MeshCase{"noisyTorus", noisyTorus},
                      MeshCase{"cylinder", [] { return testing::makeCylinder(1.0, 2.0, 32, 8); }},
                      MeshCase{"grid", [] { return testing::makeGrid(6, 5, 0.5); }},
                      MeshCase{"block", [] { return testing::makeBlock(2.0, 3); }},
                      MeshCase{"hexagonFan", [] { return testing::makeHexagonFan(); }}),
    [](const auto& info) { return info.param.name; });

class SharedFrameInvariants : public ::testing::TestWithParam<std::string> {};

TEST_P(SharedFrameInvariants, HoldAtEveryVertex)
{
    POLYFOLD_REQUIRE_SHARED(path, GetParam());
    TriangleMesh mesh;
    MeshFileIO io;
    io.setFile(path);
    io.read(mesh);
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    computeCurvature(mesh);
    expectFrameInvariants(mesh);
}

// Closed CAD part with creases, an open part with holes, a mesh with
// non-manifold edges, an organic closed mesh.
INSTANTIATE_TEST_SUITE_P(Shared, SharedFrameInvariants,
                         ::testing::Values("fandisk.off", "mech-holes-shark.off", "snowden.off",
                                           "armadillo.off", "nefertiti-small.off"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find_first_of(".-"));
                         });

} // namespace
} // namespace polyfold
