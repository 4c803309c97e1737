#include "features/StrokeGeneration.h"

#include "features/StrokeTracing.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>

namespace polyfold {
namespace {

using testing::makeCylinder;
using testing::makeGrid;
using testing::meshFrom;

bool sameSample(const StrokeSample& a, const StrokeSample& b)
{
    return a.face == b.face && a.b1 == b.b1 && a.b2 == b.b2;
}

// Angle from the direction of a to that of b about the z axis.
double angleAroundZ(Vec3d a, Vec3d b)
{
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// A 4 x 4 plane whose maximal direction is x and minimal direction y.
TriangleMesh planeWithAxisFields()
{
    TriangleMesh mesh = makeGrid(40, 40, 0.1);
    mesh.maxDirection.assign(mesh.vertexCount, Vec3d{1, 0, 0});
    mesh.minDirection.assign(mesh.vertexCount, Vec3d{0, 1, 0});
    return mesh;
}

TEST(GenerateStrokes, ZeroSeedsReleaseThePreviousStrokes)
{
    TriangleMesh mesh = planeWithAxisFields();
    generateStrokes(mesh, 25);
    ASSERT_EQ(mesh.strokeCount, 25);
    generateStrokes(mesh, 0);
    EXPECT_EQ(mesh.strokeCount, 0);
    EXPECT_EQ(mesh.strokeSeeds.capacity(), 0u);
    EXPECT_EQ(mesh.maxStrokes.capacity(), 0u);
    EXPECT_EQ(mesh.minStrokes.capacity(), 0u);
}

TEST(GenerateStrokes, TheSameMeshAlwaysGetsTheSameStrokes)
{
    TriangleMesh first = planeWithAxisFields();
    generateStrokes(first, 300);
    TriangleMesh second = planeWithAxisFields();
    generateStrokes(second, 7);  // an earlier call must not change the next
    generateStrokes(second, 300);
    ASSERT_EQ(second.strokeCount, 300);
    for (int k = 0; k < 300; ++k) {
        EXPECT_TRUE(sameSample(first.strokeSeeds[k], second.strokeSeeds[k])) << k;
        for (auto family : {&TriangleMesh::maxStrokes, &TriangleMesh::minStrokes}) {
            const std::vector<StrokeSample>& a = (first.*family)[k];
            const std::vector<StrokeSample>& b = (second.*family)[k];
            ASSERT_EQ(a.size(), b.size()) << k;
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameSample(a[i], b[i])) << k << ":" << i;
        }
    }
}

// Each seed carries one stroke per family through it: the maximal one along
// x (constant y), the minimal one along y (constant x).
TEST(GenerateStrokes, TracesBothFamiliesThroughEverySeed)
{
    TriangleMesh mesh = planeWithAxisFields();
    generateStrokes(mesh, 200);
    ASSERT_EQ(mesh.strokeSeeds.size(), 200u);
    ASSERT_EQ(mesh.maxStrokes.size(), 200u);
    ASSERT_EQ(mesh.minStrokes.size(), 200u);
    for (int k = 0; k < 200; ++k) {
        const StrokeSample& seed = mesh.strokeSeeds[k];
        const Vec3d s = facePointPosition(mesh, seed);
        struct Family {
            const std::vector<StrokeSample>& stroke;
            int fixedAxis;
        };
        for (const Family& family : {Family{mesh.maxStrokes[k], 1}, Family{mesh.minStrokes[k], 0}}) {
            bool holdsSeed = false;
            for (const StrokeSample& sample : family.stroke) {
                holdsSeed = holdsSeed || sameSample(sample, seed);
                EXPECT_NEAR(facePointPosition(mesh, sample)[family.fixedAxis], s[family.fixedAxis], 1e-9) << k;
            }
            EXPECT_TRUE(holdsSeed) << k;
            EXPECT_GE(family.stroke.size(), 2u) << k;
        }
    }
}

// Two separate triangles of areas 1 and 3, a face without area and a large
// deleted face: seeds land only on the first two, a quarter on the small one.
TEST(GenerateStrokes, SeedsFollowFaceArea)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 2, 0},
                                  {5, 0, 0}, {8, 0, 0}, {5, 2, 0},
                                  {9, 0, 0}, {10, 0, 0}, {11, 0, 0},
                                  {20, 0, 0}, {40, 0, 0}, {20, 20, 0}},
                                 {{0, 1, 2}, {6, 7, 8}, {3, 4, 5}, {9, 10, 11}});
    mesh.faces[3] = {-1, -1, -1};
    mesh.maxDirection.assign(mesh.vertexCount, Vec3d{1, 0, 0});
    mesh.minDirection.assign(mesh.vertexCount, Vec3d{0, 1, 0});
    constexpr int seeds = 4000;
    generateStrokes(mesh, seeds);
    ASSERT_EQ(mesh.strokeCount, seeds);
    int onSmall = 0;
    for (const StrokeSample& s : mesh.strokeSeeds) {
        ASSERT_TRUE(s.face == 0 || s.face == 2) << s.face;
        onSmall += s.face == 0;
        EXPECT_GE(s.b1, 0.0);
        EXPECT_LE(s.b1, 1.0);
        EXPECT_GE(s.b2, 0.0);
        EXPECT_LE(s.b1 + s.b2, 1.0 + 1e-15);
    }
    EXPECT_NEAR(onSmall / static_cast<double>(seeds), 0.25, 0.03);
}

TEST(GenerateStrokes, AMeshWithoutAreaGetsNoStrokes)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    mesh.faces[1] = {-1, -1, -1};
    generateStrokes(mesh, 10);
    EXPECT_EQ(mesh.strokeCount, 0);
    EXPECT_TRUE(mesh.strokeSeeds.empty());
    EXPECT_TRUE(mesh.maxStrokes.empty());

    TriangleMesh empty;
    generateStrokes(empty, 10);
    EXPECT_EQ(empty.strokeCount, 0);
}

TEST(GenerateStrokes, ComputesTheCurvatureWhenAbsent)
{
    TriangleMesh mesh = makeCylinder(2.0, 8.0, 64, 32);
    generateStrokes(mesh, 20);
    EXPECT_EQ(mesh.maxDirection.size(), static_cast<std::size_t>(mesh.vertexCount));
    EXPECT_EQ(mesh.minDirection.size(), static_cast<std::size_t>(mesh.vertexCount));
    ASSERT_EQ(mesh.strokeCount, 20);
    for (const std::vector<StrokeSample>& stroke : mesh.maxStrokes) EXPECT_GT(stroke.size(), 50u);
}

// On a cylinder of radius 2 around z with the principal directions of the
// smooth cylinder (around and along z): maximal strokes are arcs of length
// about 1 at constant height, minimal strokes lines of length about 1 along z.
TEST(GenerateStrokes, FollowsTheDirectionsOverACurvedSurface)
{
    TriangleMesh mesh = makeCylinder(2.0, 8.0, 128, 64);
    mesh.maxDirection.resize(mesh.vertexCount);
    mesh.minDirection.assign(mesh.vertexCount, Vec3d{0, 0, 1});
    for (int v = 0; v < mesh.vertexCount; ++v)
        mesh.maxDirection[v] = normalized(Vec3d{-mesh.vertices[v].y, mesh.vertices[v].x, 0.0});
    generateStrokes(mesh, 100);
    ASSERT_EQ(mesh.strokeCount, 100);
    for (int k = 0; k < 100; ++k) {
        const Vec3d s = facePointPosition(mesh, mesh.strokeSeeds[k]);
        const std::vector<StrokeSample>& around = mesh.maxStrokes[k];
        const std::vector<StrokeSample>& along = mesh.minStrokes[k];
        for (const StrokeSample& sample : around) EXPECT_NEAR(facePointPosition(mesh, sample).z, s.z, 1e-3) << k;
        for (const StrokeSample& sample : along)
            EXPECT_NEAR(angleAroundZ(s, facePointPosition(mesh, sample)), 0.0, 1e-3) << k;
        const Vec3d a0 = facePointPosition(mesh, around.front()), a1 = facePointPosition(mesh, around.back());
        EXPECT_NEAR(4.0 * std::asin(length(a1 - a0) / 4.0), 1.0, 0.03) << k;  // arc length on radius 2
        if (std::fabs(s.z) < 3.4) {  // away from the rims
            const Vec3d z0 = facePointPosition(mesh, along.front()), z1 = facePointPosition(mesh, along.back());
            EXPECT_NEAR(length(z1 - z0), 1.0, 0.03) << k;
        }
    }
}

} // namespace
} // namespace polyfold
