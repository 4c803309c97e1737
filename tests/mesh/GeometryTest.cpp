/*
 * Checks the geometry of a mesh against numbers worked out by hand: moving it into a box of size
 * 20 about the origin and back, face and vertex normals, the umbrella and mean curvature vectors,
 * and small helpers. The scaling tests share one sequence: keep the file coordinates, normalize,
 * check the box and scale, then restore and compare. The box stays in file coordinates throughout,
 * while the vertices change.
 */
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace polyfold;
using polyfold::testing::meshFrom;

namespace {

// The tolerance is absolute and applies to each component, so callers with large coordinates must
// pass a wider one.
void expectVec(Vec3f got, Vec3f want, float tol = 1e-6f)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Normalize, UnitTriangleNumbers)
{
    TriangleMesh m = polyfold::testing::makeSingleTriangle();
    m.normalize();
    EXPECT_EQ(m.boxMax[0], 1.0f);
    EXPECT_EQ(m.boxMax[1], 1.0f);
    EXPECT_EQ(m.boxMax[2], 0.0f);
    EXPECT_EQ(m.boxMin[0], 0.0f);
    // fileScale is the file length of one normalised unit: the largest extent 1 divided by 20.
    // Vertex 0 then lands at (0 - 0.5) / 0.05 = -10.
    EXPECT_DOUBLE_EQ(m.fileScale, 0.05);
    expectVec(m.vertices[0], {-10, -10, 0});
    expectVec(m.vertices[1], {10, -10, 0});
    expectVec(m.vertices[2], {-10, 10, 0});
    m.computeFaceNormals();
    m.computeVertexNormals();
    expectVec(m.faceNormals[0], {0, 0, 1});
    for (int v = 0; v < 3; ++v) expectVec(m.vertexNormals[v], {0, 0, 1});
}

TEST(Normalize, RestoreGivesBackFileCoordinates)
{
    TriangleMesh m = polyfold::testing::makeTorus(3.0, 1.0, 12, 8);
    // Moves the torus off the origin, so restoring has to bring back the centre as well as the
    // scale.
    for (Vec3f& p : m.vertices) p = p + Vec3f{100.f, -7.f, 2.5f};
    const Vec3fArray original = m.vertices;
    m.normalize();
    float largest = 0;
    // The torus lies flat around the z axis, so its largest extent is in x or y and z need not be
    // looked at.
    for (const Vec3f& p : m.vertices) largest = std::max({largest, std::abs(p.x), std::abs(p.y)});
    EXPECT_NEAR(largest, 10.0f, 1e-4f);
    m.restoreFileCoordinates();
    for (int v = 0; v < m.vertexCount; ++v) expectVec(m.vertices[v], original[v], 2e-5f * 100);
}

// Two equal points have extent 0, and dividing by a scale of 0 would give NaN. The scale is 1
// instead, so normalizing just moves the points to the origin, and restoring them is exact.
TEST(Normalize, ZeroExtentStaysFiniteAndRestoresExactly)
{
    TriangleMesh m = meshFrom({{3, 4, 5}, {3, 4, 5}}, {});
    m.normalize();
    EXPECT_DOUBLE_EQ(m.fileScale, 1.0);
    expectVec(m.vertices[0], {0, 0, 0});
    m.restoreFileCoordinates();
    EXPECT_EQ(m.vertices[1], (Vec3f{3, 4, 5}));
}

// Each vertex here raises the maximum in x. A box update that tried the minimum only when the
// maximum stayed put would never take in -2.
TEST(Normalize, IncreasingXGivesSmallestAsMinimum)
{
    TriangleMesh m = meshFrom({{-2, 0, 0}, {1, 0, 0}, {5, 1, 0}}, {{0, 1, 2}});
    m.normalize();
    EXPECT_EQ(m.boxMin[0], -2.0f);
    EXPECT_EQ(m.boxMax[0], 5.0f);
}

// Meshes far from the origin, huge or tiny: the box is the vertices' own, the
// normalised mesh has a largest extent of 20 about the origin, and restoring
// gives the file coordinates back.
struct FarMesh {
    const char* name;
    Vec3f offset;
    float scale;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FarMesh& c, std::ostream* os) { *os << c.name; }

class NormalizeFar : public ::testing::TestWithParam<FarMesh> {};

TEST_P(NormalizeFar, BoxFromTheVerticesAndFiniteRoundTrip)
{
    const FarMesh c = GetParam();
    // The unit tetrahedron scaled and moved.
    TriangleMesh m = polyfold::testing::makeTetrahedron();
    for (Vec3f& p : m.vertices) p = p * c.scale + c.offset;
    // Taken after the floats have been rounded, so the box can be compared exactly with the
    // extremes of these values.
    const Vec3fArray file = m.vertices;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = hi[k] = file[0][k];
        for (const Vec3f& p : file) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    m.normalize();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.boxMin[k], lo[k]) << k;
        EXPECT_EQ(m.boxMax[k], hi[k]) << k;
    }
    EXPECT_TRUE(std::isfinite(m.fileScale));
    double largest = 0;
    for (const Vec3f& p : m.vertices) {
        // Stops the test at the first bad vertex, since std::max could pass over a NaN and hide
        // it.
        ASSERT_TRUE(isFinite(p));
        for (int k = 0; k < 3; ++k) largest = std::max(largest, std::abs(double(p[k])));
    }
    EXPECT_NEAR(largest, 10.0, 1e-4);
    m.restoreFileCoordinates();
    // The allowance grows with size and offset because floats are coarser far out. For
    // Georeferenced in x it is 1e-5 * 50 + 1e-6 * 4.5e6 = 4.5005, where neighbouring floats are
    // 0.5 apart.
    for (int v = 0; v < m.vertexCount; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.vertices[v][k], file[v][k], 1e-5 * std::abs(c.scale) + 1e-6 * std::abs(c.offset[k])) << v;
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeFar,
                         ::testing::Values(FarMesh{"BeyondAMillion", {2e6f, 0, 0}, 1.0f},
                                           FarMesh{"BelowMinusAMillion", {0, -5e6f, -3e7f}, 10.0f},
                                           FarMesh{"SpanningTheFloatRange", {0, 0, 0}, 3e38f},
                                           FarMesh{"TinyExtent", {0.25f, 0, 0}, 1e-7f},
                                           FarMesh{"Georeferenced", {4.5e6f, 5.4e6f, 300}, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Normalize, VerticesAtPlusMinusThreeE38AreFiniteAndRestore)
{
    TriangleMesh m = meshFrom({{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    m.normalize();
    // The extent 6e38 is beyond the largest float, about 3.4e38, so it has to be formed in double.
    // The scale is then 3e37, which puts the ends at -10 and 10.
    EXPECT_DOUBLE_EQ(m.fileScale, 0.05 * 2.0 * double(3e38f));
    EXPECT_NEAR(m.vertices[0].x, -10.0f, 1e-5f);
    EXPECT_NEAR(m.vertices[1].x, 10.0f, 1e-5f);
    m.restoreFileCoordinates();
    EXPECT_FLOAT_EQ(m.vertices[0].x, -3e38f);
    EXPECT_FLOAT_EQ(m.vertices[1].x, 3e38f);
}

TEST(Normalize, NoVerticesKeepsTheInitialBox)
{
    TriangleMesh m;
    m.normalize();
    // The starting box is inside out, with maximum below minimum, so the first vertex would
    // replace both. With no vertices it stays that way and its extent must not be used for the
    // scale.
    EXPECT_EQ(m.boxMax[0], -1000000.0f);
    EXPECT_EQ(m.boxMin[2], 1000000.0f);
    EXPECT_DOUBLE_EQ(m.fileScale, 1.0);
}

TEST(Normals, CollinearFaceIsZeroAndContributesNothing)
{
    TriangleMesh m = meshFrom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    expectVec(m.faceNormals[0], {0, 0, 0});
    expectVec(m.faceNormals[1], {0, 0, 1});
    // Vertex 2 belongs to the collinear face alone, so its sum is zero and must stay zero rather
    // than become NaN. Vertex 0 gets its normal from the other face.
    expectVec(m.vertexNormals[2], {0, 0, 0});
    expectVec(m.vertexNormals[0], {0, 0, 1});
}

TEST(Normals, VertexNormalIsAreaWeighted)
{
    // Two faces at vertex 0: one in z = 0 with area 2, one in x = 0 with area 0.5.
    TriangleMesh m = meshFrom({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, -1, 0}},
                              {{0, 1, 2}, {0, 3, 4}});
    // The cross products (0, 0, 4) and (1, 0, 0) are twice the area long, so adding them
    // unnormalised weights by area. The result is about (0.243, 0, 0.970); equal weights would
    // give (0.707, 0, 0.707).
    const Vec3d expected = normalized(Vec3d{0, 0, 4} + Vec3d{1, 0, 0});
    expectVec(m.vertexNormals[0], static_cast<Vec3f>(expected));
}

TEST(Operators, FlatHexagonFanHasZeroUmbrellaAndMeanCurvature)
{
    TriangleMesh m = polyfold::testing::makeHexagonFan();
    const Vec3d u = m.umbrellaVector(0);
    const Vec3d h = m.meanCurvatureVector(0);
    EXPECT_NEAR(length(u), 0.0, 1e-7);
    EXPECT_NEAR(length(h), 0.0, 1e-6);
}

TEST(Operators, BoundaryVertexHasZeroMeanCurvatureButUmbrellaOverItsRing)
{
    TriangleMesh m = polyfold::testing::makeHexagonFan();
    // Vertex 1 is on the boundary: its ring is 2, 0, 6 (n + 1 entries).
    EXPECT_EQ(length(m.meanCurvatureVector(1)), 0.0);
    const Vec3d p1 = static_cast<Vec3d>(m.vertices[1]);
    const Vec3d mean = (static_cast<Vec3d>(m.vertices[2]) + static_cast<Vec3d>(m.vertices[0]) +
                        static_cast<Vec3d>(m.vertices[6])) / 3.0;
    const Vec3d u = m.umbrellaVector(1);
    EXPECT_NEAR(u.x, mean.x - p1.x, 1e-6);
    EXPECT_NEAR(u.y, mean.y - p1.y, 1e-6);
}

TEST(Operators, MeanCurvatureVectorOfRaisedApex)
{
    // Apex of a regular hexagonal pyramid of height h over unit radius: the
    // cotangent formula gives -4 sum(cot a + cot b)(pj - p) / area; only z survives.
    const double h = 0.25;
    TriangleMesh m = polyfold::testing::makeHexagonFan();
    // Only the position changes; the connectivity of the flat fan still holds, and stored normals
    // play no part in the expected value.
    m.vertices[0].z = static_cast<float>(h);
    const Vec3d k = m.meanCurvatureVector(0);
    EXPECT_NEAR(k.x, 0.0, 1e-6);
    EXPECT_NEAR(k.y, 0.0, 1e-6);
    // Cotangent form: -4 sum_j (cot alpha_j + cot beta_j)(p_j - p) / total area.
    const Vec3d p{0, 0, h};
    auto corner = [](int i) {
        const double t = std::numbers::pi / 3 * i;
        return Vec3d{std::cos(t), std::sin(t), 0};
    };
    // Cotangent of the angle at one corner, as dot over cross length, with no need for the angle
    // itself.
    auto cotAt = [](Vec3d at, Vec3d u, Vec3d w) {
        return dot(u - at, w - at) / length(cross(u - at, w - at));
    };
    Vec3d sum{};
    double area = 0;
    for (int j = 0; j < 6; ++j) {
        // The angles opposite the edge from p to pj lie at its two ring neighbours. Sine and
        // cosine repeat after six steps, so j + 5 means one step back and no index needs wrapping.
        const Vec3d pj = corner(j), before = corner(j + 5), after = corner(j + 1);
        sum += (cotAt(before, p, pj) + cotAt(after, p, pj)) * (pj - p);
        area += 0.5 * length(cross(pj - p, after - p));
    }
    // With h = 0.25 each cotangent is about 0.5547, sum.z about -1.664 and the area about 2.704,
    // so k.z is about 2.46.
    EXPECT_NEAR(k.z, -4.0 * sum.z / area, 1e-5);
    EXPECT_GT(k.z, 0.0);  // minus the Laplacian: points away from the ring
}

TEST(Operators, FaceAreaCentroidAndMatrixProduct)
{
    TriangleMesh m = meshFrom({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
    EXPECT_DOUBLE_EQ(m.faceArea(0), 6.0);
    const Vec3d c = m.faceCentroid(0);
    EXPECT_DOUBLE_EQ(c.x, 1.0);
    EXPECT_NEAR(c.y, 4.0 / 3.0, 1e-15);
    const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Swaps the first two axes. Multiplied from the right it swaps columns of a; with the factors
    // exchanged the rows would swap, so the test also fixes the order of the arguments.
    const double id[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    double out[9];
    matrixProduct3(a, id, out);
    const double want[9] = {2, 1, 3, 5, 4, 6, 8, 7, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], want[i]);
}

} // namespace
