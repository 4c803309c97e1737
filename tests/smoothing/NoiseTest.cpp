/*
 * Checks a seeded integer generator against fixed values, and addNoise against the statistics and
 * edge cases of its vertex offsets. The noise tests keep a copy of the positions, run addNoise on
 * the mesh and compare the two. The statistical test goes through normalOffsets, which splits each
 * move into a part along the old normal and a sideways remainder.
 */
#include "mesh/ClassicRandom.h"
#include "smoothing/Noise.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

TEST(ClassicRandom, ReproducesTheClassicSequence)
{
    ClassicRandom random(1);
    EXPECT_EQ(random.next(), 16838);
    EXPECT_EQ(random.next(), 5758);
    EXPECT_EQ(random.next(), 10113);
    // Reseeding with the constructor's seed must restart the stream, so 16838 comes first again.
    random.seed(1);
    EXPECT_EQ(random.next(), 16838);
    for (int i = 0; i < 10000; ++i) {
        const int r = random.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, ClassicRandom::maxValue);
    }
}

// Signed offsets of every vertex along its normal, and the largest tangential drift.
std::vector<double> normalOffsets(const TriangleMesh& before, const TriangleMesh& after, double& tangential)
{
    std::vector<double> offsets;
    tangential = 0.0;
    for (int v = 0; v < before.vertexCount; ++v) {
        const Vec3d d = static_cast<Vec3d>(after.vertices[v]) - static_cast<Vec3d>(before.vertices[v]);
        // The normal comes from the mesh before the move, and the split below holds only if it has
        // unit length.
        const Vec3d n = static_cast<Vec3d>(before.vertexNormals[v]);
        offsets.push_back(dot(d, n));
        tangential = std::max(tangential, length(d - dot(d, n) * n));
    }
    return offsets;
}

TEST(AddNoise, GaussianAlongNormalsWithStandardDeviationSize)
{
    const TriangleMesh before = makeIcosphere(10.0, 6);
    TriangleMesh mesh = before;
    addNoise(mesh, 0.05f);
    double tangential = 0.0;
    const std::vector<double> offsets = normalOffsets(before, mesh, tangential);
    double sum = 0.0, squares = 0.0;
    for (double o : offsets) {
        sum += o;
        squares += o * o;
    }
    const double n = static_cast<double>(offsets.size());
    const double mean = sum / n;
    EXPECT_NEAR(mean, 0.0, 0.002);
    // Variance as mean square minus squared mean; the 3 percent tolerance allows a deviation of
    // 0.0015 from 0.05.
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 0.05, 0.05 * 0.03);
    // Not exactly zero, because the moved positions are rounded to float.
    EXPECT_LT(tangential, 1e-5);
}

TEST(AddNoise, DeterministicAndSizeZeroIsNoOp)
{
    TriangleMesh a = makeIcosphere(1.0, 2);
    TriangleMesh b = a;
    const Vec3fArray before = a.vertices;
    addNoise(a, 0.1f);
    addNoise(b, 0.1f);
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_NE(a.vertices, before);

    TriangleMesh c = makeIcosphere(1.0, 2);
    addNoise(c, 0.0f);
    // c is built with the same arguments as a, so a's saved positions serve as its reference too.
    EXPECT_EQ(c.vertices, before);
}

TEST(AddNoise, OddCountUsesFirstVariateOfFreshPair)
{
    // Vertex 2 gets the first variate of the second draw whether or not a
    // vertex 3 follows; vertex 1's variate is untouched by the count.
    TriangleMesh three = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Both meshes lie flat in z = 0, so each vertex's z after the call is its noise offset.
    TriangleMesh four = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    addNoise(three, 1.0f);
    addNoise(four, 1.0f);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(three.vertices[v].z, four.vertices[v].z) << "vertex " << v;
    EXPECT_NE(four.vertices[3].z, 0.0f);
}

TEST(AddNoise, ZeroNormalGivesNoOffset)
{
    TriangleMesh mesh = makeTetrahedron();
    mesh.vertices.push_back({5, 5, 5});  // unreferenced: no normal
    // The count is a separate field, so it must follow the push_back before normals are computed.
    mesh.vertexCount = 5;
    mesh.computeVertexNormals();
    addNoise(mesh, 1.0f);
    EXPECT_EQ(mesh.vertices[4], (Vec3f{5, 5, 5}));
}

} // namespace
