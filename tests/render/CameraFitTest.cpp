// Fitting the camera to a mesh: the initial camera for a normalised mesh,
// the box centred and the view angle scaled for a moved or shrunk one.
#include "render/CameraFit.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold {
namespace {

using testing::makeBlock;
using testing::meshFrom;

// A box of side `side` with its lowest corner at `low`.
TriangleMesh blockAt(double side, Vec3f low)
{
    TriangleMesh mesh = makeBlock(side, 1);
    const Vec3f shift = low + Vec3f{float(side / 2), float(side / 2), float(side / 2)};
    for (Vec3f& p : mesh.vertices) p += shift;
    return mesh;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

TEST(CameraFit, ANormalisedMeshGetsTheInitialCamera)
{
    ViewCamera camera;
    camera.rotationAngles = {30.0f, -12.0f, 200.0f};
    camera.translation = {4.0f, -2.0f, 1.0f};
    camera.fieldOfView = 40.0f;
    fitCameraToMesh(camera, blockAt(20.0, {-10.0f, -10.0f, -10.0f}));
    const ViewCamera initial;
    EXPECT_EQ(camera.rotationAngles, initial.rotationAngles);
    EXPECT_FLOAT_EQ(camera.translation.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.translation.y, 0.0f);
    EXPECT_FLOAT_EQ(camera.translation.z, 0.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 22.5f);
    EXPECT_EQ(camera.eye, initial.eye);
    EXPECT_EQ(camera.center, initial.center);
}

TEST(CameraFit, AShrunkAndMovedMeshIsCentredAndZoomedIn)
{
    ViewCamera camera;
    camera.rotationAngles = {5.0f, 5.0f, 5.0f};
    fitCameraToMesh(camera, blockAt(5.0, {1.0f, 2.0f, -3.0f}));
    EXPECT_EQ(camera.rotationAngles, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(camera.translation.x, -3.5f);
    EXPECT_FLOAT_EQ(camera.translation.y, -4.5f);
    EXPECT_FLOAT_EQ(camera.translation.z, 0.5f);
    // A quarter of the extent: tan(half angle) a quarter of tan(11.25 degrees).
    EXPECT_NEAR(camera.fieldOfView, 2.0 * degrees(std::atan(std::tan(radians(11.25)) / 4.0)), 1e-4);
    EXPECT_NEAR(camera.fieldOfView, 5.70, 0.01);
}

// Vertices no live face uses do not count, as long as there are faces.
TEST(CameraFit, OnlyTheCornersOfLiveFacesCount)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {100, 100, 100}, {-50, 0, 0}},
                                 {{0, 1, 2}, {3, 4, 0}});
    mesh.faces[1] = {-1, -1, -1};
    ViewCamera camera;
    fitCameraToMesh(camera, mesh);
    EXPECT_FLOAT_EQ(camera.translation.x, -1.0f);
    EXPECT_FLOAT_EQ(camera.translation.y, -1.0f);
    EXPECT_FLOAT_EQ(camera.translation.z, 0.0f);
    EXPECT_NEAR(camera.fieldOfView, 2.0 * degrees(std::atan(std::tan(radians(11.25)) / 10.0)), 1e-4);
}

TEST(CameraFit, DegenerateMeshesKeepTheInitialAngle)
{
    const struct {
        const char* name;
        TriangleMesh mesh;
        Vec3f translation;
    } cases[] = {
        {"empty", TriangleMesh{}, {0, 0, 0}},
        {"one point", meshFrom({{1, 2, 3}}, {}), {-1, -2, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera camera;
        camera.fieldOfView = 70.0f;
        camera.rotationAngles = {1.0f, 2.0f, 3.0f};
        fitCameraToMesh(camera, c.mesh);
        EXPECT_FLOAT_EQ(camera.fieldOfView, 22.5f);
        EXPECT_EQ(camera.rotationAngles, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(camera.translation, c.translation);
    }
}

} // namespace
} // namespace polyfold
