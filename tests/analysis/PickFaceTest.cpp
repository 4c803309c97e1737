#include "analysis/PickFace.h"

#include "mesh/MissingPrecondition.h"

#include "render/PickRay.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <string>

namespace polyfold {
namespace {

using testing::meshFrom;

const Vec3f kDown{0.0f, 0.0f, -1.0f};

// A pick reads the face normals, which the document makes current first.
int pick(TriangleMesh& mesh, Vec3f origin, Vec3f direction)
{
    mesh.computeFaceNormals();
    return pickFace(mesh, origin, direction);
}

bool containsPoint(const TriangleMesh& mesh, int f, Vec3d x)
{
    const Face& t = mesh.faces[f];
    const Vec3d a = static_cast<Vec3d>(mesh.vertices[t[0]]), b = static_cast<Vec3d>(mesh.vertices[t[1]]),
                c = static_cast<Vec3d>(mesh.vertices[t[2]]);
    const Vec3d n = cross(b - a, c - a);
    return dot(cross(b - a, x - a), n) >= -1e-9 && dot(cross(c - b, x - b), n) >= -1e-9 &&
           dot(cross(a - c, x - c), n) >= -1e-9;
}

struct CentreCase {
    std::string name;
    std::array<float, 3> rotationAngles;
    int axis;      // the model axis the box side facing the eye is normal to
    float side;    // -5 or 5
    Vec3d entry;   // where the line of sight enters the box, model coordinates
};

class WindowCentrePick : public ::testing::TestWithParam<CentreCase> {};

// The line of sight from the eye (26, -48, 40) to the origin enters the box
// [-5, 5]^3 where it crosses y = -5, at parameter 43/48 of the way: at
// (26 * 5/48, -5, 40 * 5/48). With the model turned 90 degrees about z, the
// eye sits at (-48, -26, 40) in model coordinates and the ray enters at x = -5.
TEST_P(WindowCentrePick, HitsTheFaceOnTheLineOfSight)
{
    const CentreCase& c = GetParam();
    TriangleMesh box = testing::makeBlock(10.0, 4);
    ViewCamera camera;
    camera.rotationAngles = c.rotationAngles;
    const PickRay ray = computePickRay(camera, {640, 480, 320, 240});
    const int hit = pick(box, ray.origin, ray.direction);
    ASSERT_GE(hit, 0);
    for (int v : box.faces[hit]) EXPECT_NEAR(box.vertices[v][c.axis], c.side, 1e-5);
    EXPECT_TRUE(containsPoint(box, hit, c.entry));
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, WindowCentrePick,
    ::testing::Values(CentreCase{"initialView", {0, 0, 0}, 1, -5.0f, {26.0 * 5 / 48, -5.0, 40.0 * 5 / 48}},
                      CentreCase{"turnedAboutZ", {0, 0, 90}, 0, -5.0f, {-5.0, -26.0 * 5 / 48, 40.0 * 5 / 48}}),
    [](const auto& info) { return info.param.name; });

struct OverlapCase {
    std::string name;
    FaceArray faces;
    int expected;
};

class CoplanarOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(CoplanarOverlap, TheLowerIndexWins)
{
    // A large and a small triangle in z = 0, the small one inside the large one.
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}, GetParam().faces);
    EXPECT_EQ(pick(mesh, {1.2f, 1.2f, 5.0f}, kDown), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, CoplanarOverlap,
                         ::testing::Values(OverlapCase{"largeFirst", {{0, 1, 2}, {3, 4, 5}}, 0},
                                           OverlapCase{"smallFirst", {{3, 4, 5}, {0, 1, 2}}, 0},
                                           OverlapCase{"sameCornersTwice", {{0, 1, 2}, {0, 1, 2}}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(PickFace, PointsOnAnEdgeOrACornerCountAsInside)
{
    TriangleMesh square = testing::makeGrid(1, 1, 2.0);  // faces share the diagonal (0,0)-(2,2)
    EXPECT_EQ(pick(square, {1.0f, 1.0f, 3.0f}, kDown), 0);
    TriangleMesh triangle = testing::makeSingleTriangle();
    EXPECT_EQ(pick(triangle, {0.5f, 0.0f, 3.0f}, kDown), 0);
    EXPECT_EQ(pick(triangle, {1.0f, 0.0f, 3.0f}, kDown), 0);
}

TEST(PickFace, TheNearestOfStackedFacesIsHitFromEitherSide)
{
    TriangleMesh stack = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
                                  {{0, 1, 2}, {3, 4, 5}});
    EXPECT_EQ(pick(stack, {0.2f, 0.2f, 5.0f}, kDown), 1);
    EXPECT_EQ(pick(stack, {0.2f, 0.2f, -5.0f}, {0.0f, 0.0f, 1.0f}), 0);
}

TEST(PickFace, AFaceBehindTheEyeIsNeverPicked)
{
    TriangleMesh stack = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
                                  {{0, 1, 2}, {3, 4, 5}});
    EXPECT_EQ(pick(stack, {0.2f, 0.2f, 0.5f}, kDown), 0);  // the eye between the two faces
    EXPECT_EQ(pick(stack, {0.2f, 0.2f, -0.5f}, kDown), -1);
}

TEST(PickFace, RaysBesideOrInThePlaneMiss)
{
    TriangleMesh triangle = testing::makeSingleTriangle();
    EXPECT_EQ(pick(triangle, {2.0f, 2.0f, 3.0f}, kDown), -1);                 // beside it
    EXPECT_EQ(pick(triangle, {-1.0f, 0.2f, 0.0f}, {1.0f, 0.0f, 0.0f}), -1);   // in its plane
}

TEST(PickFace, RecordingAPickReplacesTheRecord)
{
    TriangleMesh triangle = testing::makeSingleTriangle();
    triangle.pickRecord.emplace();
    triangle.pickRecord->append(-1, 7);
    triangle.pickRecord->append(3, 4);
    recordPick(triangle, 0);
    ASSERT_EQ(triangle.pickRecord->size(), 1);
    EXPECT_EQ((*triangle.pickRecord)[0], (IntPair{-1, 0}));
}

TEST(PickFace, DeletedFacesAreNeverHit)
{
    TriangleMesh square = testing::makeGrid(1, 1, 2.0);
    square.faces[0] = {-1, -1, -1};
    EXPECT_EQ(pick(square, {1.5f, 0.5f, 3.0f}, kDown), -1);  // inside the deleted face only
    EXPECT_EQ(pick(square, {0.5f, 1.5f, 3.0f}, kDown), 1);
}

TEST(PickFace, StaleFaceNormalsAreRefused)
{
    TriangleMesh triangle = testing::makeSingleTriangle();
    triangle.computeFaceNormals();
    triangle.vertices[0].z += 1.0f;
    triangle.geometryChanged();
    EXPECT_THROW(pickFace(triangle, {0.2f, 0.2f, 3.0f}, kDown), MissingPrecondition);
}

} // namespace
} // namespace polyfold
