/*
 * Decimates generated meshes and checks the result by its properties, not by stored output: vertex
 * count, topology, orientation, and outline or rim. Most tests go through decimated, which works
 * on a copy, then compare the mesh with a rebuild of its connectivity and compact it before
 * counting. Closed surfaces run as parameterized cases; open ones, unusual rates and missing
 * preconditions have tests of their own.
 */
#include "simplify/Decimator.h"

#include "tests/simplify/SimplifyChecks.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Takes the mesh by value, so the caller's original stays available for comparison. The result
// still has the slots of removed vertices and faces; compactedCopy drops them.
TriangleMesh decimated(TriangleMesh mesh, float rate)
{
    Decimator decimator;
    decimator.setMesh(&mesh);
    decimator.decimate(rate);
    return mesh;
}

// Every face of `result` faces the same way as the original surface nearby:
// its normal against the normal of the original vertex nearest its centroid.
void expectOrientedLike(const TriangleMesh& original, const TriangleMesh& result)
{
    // Expects a compacted result: a deleted face has corners of -1 and no centroid to compute.
    for (int f = 0; f < result.faceCount; ++f) {
        const Vec3d c = result.faceCentroid(f);
        int nearest = -1;
        double best = std::numeric_limits<double>::max();
        for (int v = 0; v < original.vertexCount; ++v) {
            const double d = squaredLength(static_cast<Vec3d>(original.vertices[v]) - c);
            if (d < best) {
                best = d;
                nearest = v;
            }
        }
        // A positive dot product allows the normal to tilt by anything under 90 degrees, so
        // coarser faces pass and a face turned over fails.
        EXPECT_GT(dot(result.faceNormals[f], original.vertexNormals[nearest]), 0.0f) << "face " << f;
    }
}

// usedAfter is the vertex count times (1 - rate), truncated: 119 vertices at rate 0.75 give 29.75,
// so 29, and 642 at 0.9 give 64. Rates of zero or below keep the full count, and the tetrahedron
// keeps its 4 vertices although half would be 2, because none of its edges may collapse.
struct ClosedCase {
    std::string name;
    std::function<TriangleMesh()> make;
    float rate;
    int usedAfter;
    int eulerCharacteristic;
};

class DecimateClosedMeshes : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(DecimateClosedMeshes, LeavesTheTargetCountAsAConsistentClosedSurface)
{
    const ClosedCase& c = GetParam();
    const TriangleMesh original = c.make();
    TriangleMesh mesh = decimated(original, c.rate);
    // This runs before compaction, so that the rings and faces are checked in the slots where
    // decimate left them.
    expectConsistentWithRebuild(mesh);

    const TriangleMesh result = compactedCopy(mesh);
    EXPECT_EQ(result.countUsedVertices(), c.usedAfter);
    EXPECT_EQ(result.vertexCount, c.usedAfter);
    EXPECT_EQ(result.countLiveFaces(), result.faceCount);
    for (int v = 0; v < result.vertexCount; ++v) {
        // On a closed surface a vertex of another kind would mean a hole or surfaces pinched
        // together.
        EXPECT_EQ(result.vertexKind[v], VertexKind::Interior) << "vertex " << v;
        EXPECT_TRUE(isFinite(result.vertices[v]));
    }
    // In a closed triangle mesh each edge has two faces, so E = 3F / 2 and V - E + F becomes V - F
    // / 2. A torus cut to 144 vertices must have 288 faces to give 0; the icosphere's 642 vertices
    // and 1280 faces give 2.
    EXPECT_EQ(result.vertexCount - result.faceCount / 2, c.eulerCharacteristic);
    expectOrientedLike(original, result);
}

TriangleMesh icosphere() { return makeIcosphere(1.0, 3); }         // 642 vertices
TriangleMesh uvSphere() { return makeUVSphere(1.0, 10, 13); }      // 119 vertices
TriangleMesh torus() { return makeTorus(2.0, 0.7, 24, 12); }      // 288 vertices
TriangleMesh noisySphere()
{
    TriangleMesh m = makeIcosphere(1.0, 3);
    addDeterministicNoise(m, 0.02, 7);
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, DecimateClosedMeshes,
    ::testing::Values(ClosedCase{"icosphere_half", icosphere, 0.5f, 321, 2},
                      ClosedCase{"uv_sphere_half_of_odd_count", uvSphere, 0.5f, 59, 2},
                      ClosedCase{"uv_sphere_three_quarters", uvSphere, 0.75f, 29, 2},
                      ClosedCase{"icosphere_ninety_percent", icosphere, 0.9f, 64, 2},
                      ClosedCase{"noisy_sphere", noisySphere, 0.8f, 128, 2},
                      ClosedCase{"torus_half", torus, 0.5f, 144, 0},
                      ClosedCase{"zero_rate", icosphere, 0.0f, 642, 2},
                      ClosedCase{"negative_rate", icosphere, -0.5f, 642, 2},
                      ClosedCase{"tetrahedron", makeTetrahedron, 0.5f, 4, 2}),
    [](const auto& info) { return info.param.name; });

// NaN is listed because every ordered comparison with it is false, so it can slip past a plain
// check for rates of zero or less.
TEST(Decimate, NoRateIsANoOp)
{
    const TriangleMesh original = makeIcosphere(1.0, 2);
    for (const float rate : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        const TriangleMesh mesh = decimated(original, rate);
        EXPECT_EQ(mesh.faces, original.faces);
        EXPECT_EQ(mesh.vertices, original.vertices);
    }
}

TEST(Decimate, TetrahedronIsLeftUnchanged)
{
    const TriangleMesh original = makeTetrahedron();
    const TriangleMesh mesh = decimated(original, 0.9f);
    EXPECT_EQ(mesh.faces, original.faces);
    EXPECT_EQ(mesh.vertices, original.vertices);
}

TEST(Decimate, RatesOfOneOrMoreRunUntilNoEdgePasses)
{
    const TriangleMesh original = makeIcosphere(1.0, 3);
    const TriangleMesh one = decimated(original, 1.0f);
    // Rate 0.97 aims at 19 of the 642 vertices. A run that goes on until no edge passes must not
    // end with more than that.
    const TriangleMesh nearlyAll = compactedCopy(decimated(original, 0.97f));
    // Slots are compared uncompacted, so the larger rates must give the same collapses in the same
    // places as 1.0. At 1e30 the target count would be far outside the range of an int.
    for (const float rate : {1.5f, 1e30f}) {
        const TriangleMesh more = decimated(original, rate);
        EXPECT_EQ(more.faces, one.faces) << rate;
        EXPECT_EQ(more.vertices, one.vertices) << rate;
    }
    const TriangleMesh result = compactedCopy(one);
    EXPECT_LE(result.vertexCount, nearlyAll.vertexCount);
    // No closed triangle surface has fewer vertices than a tetrahedron.
    EXPECT_GE(result.vertexCount, 4);
    for (int v = 0; v < result.vertexCount; ++v) EXPECT_EQ(result.vertexKind[v], VertexKind::Interior);
}

TEST(Decimate, FlatGridKeepsItsPlaneAndItsOutline)
{
    const double side = 12.0;
    const TriangleMesh original = makeGrid(12, 12, 1.0);
    TriangleMesh mesh = decimated(original, 0.7f);
    expectConsistentWithRebuild(mesh);
    const TriangleMesh result = compactedCopy(mesh);
    EXPECT_EQ(result.vertexCount, 50);  // trunc(0.3 x 169)
    for (int v = 0; v < result.vertexCount; ++v) {
        const Vec3f p = result.vertices[v];
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        if (result.vertexKind[v] == VertexKind::Interior) continue;
        // Distance to the nearest of the four lines that bound the 12 x 12 square. Boundary
        // vertices may slide along a side but not leave it; interior ones were skipped because
        // they may lie anywhere in the plane.
        const double off = std::min({std::abs(p.x - 0.0), std::abs(p.x - side), std::abs(p.y - 0.0),
                                     std::abs(p.y - side)});
        EXPECT_LT(off, 1e-4) << "boundary vertex " << v << " left the outline";
    }
    expectOrientedLike(original, result);
}

TEST(Decimate, OpenCylinderKeepsItsRimsAndOrientation)
{
    const TriangleMesh original = makeCylinder(1.0, 2.0, 24, 8);
    TriangleMesh mesh = decimated(original, 0.6f);
    expectConsistentWithRebuild(mesh);
    const TriangleMesh result = compactedCopy(mesh);
    EXPECT_EQ(result.countLiveFaces(), result.faceCount);
    EXPECT_EQ(result.countUsedVertices(), result.vertexCount);
    for (int v = 0; v < result.vertexCount; ++v) {
        if (result.vertexKind[v] == VertexKind::Interior) continue;
        // The cylinder is 2 high and centred on z = 0, so its rims lie at z = 1 and z = -1.
        EXPECT_NEAR(std::abs(result.vertices[v].z), 1.0f, 1e-4f) << "rim vertex " << v;
    }
    expectOrientedLike(original, result);
}

TEST(Decimate, AfterDetachingIsRefusedAndLeavesTheFormerMeshAlone)
{
    TriangleMesh mesh = makeIcosphere(1.0, 2);
    const TriangleMesh before = mesh;
    Decimator decimator;
    decimator.setMesh(&mesh);
    // Detaching must make the next decimate throw, not work on through the earlier pointer.
    decimator.setMesh(nullptr);
    EXPECT_THROW(decimator.decimate(0.5f), MissingPrecondition);
    EXPECT_EQ(mesh.faces, before.faces);
    EXPECT_EQ(mesh.vertices, before.vertices);
}

TEST(Decimate, ComputesMissingFaceNormals)
{
    TriangleMesh mesh = makeIcosphere(1.0, 2);
    mesh.faceNormals.clear();
    Decimator decimator;
    decimator.setMesh(&mesh);
    decimator.decimate(0.5f);
    // The icosphere has 162 vertices at two subdivisions, and half of them is 81: the normals were
    // computed and the run reached its target.
    EXPECT_EQ(compactedCopy(mesh).vertexCount, 81);
}

} // namespace
