/*
 * Checks that a window pixel becomes the right ray in model coordinates. The expected rays are
 * worked out from the camera's own vectors and its inverse model transform, so they do not repeat
 * the steps of computePickRay.
 */
#include "render/PickRay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold {
namespace {

void expectNear(Vec3f a, Vec3d b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(PickRay, CentreOfTheWindowLooksAtTheCentre)
{
    const ViewCamera camera;
    const PickRay ray = computePickRay(camera, {400, 300, 200, 150});
    expectNear(ray.origin, camera.eye);
    expectNear(ray.direction, normalized(camera.center - camera.eye));
}

TEST(PickRay, OddSizesUseTheIntegerHalves)
{
    // 401 x 301 has its centre at pixel (200, 150), not (200.5, 150.5).
    const ViewCamera camera;
    const PickRay ray = computePickRay(camera, {401, 301, 200, 150});
    expectNear(ray.direction, normalized(camera.center - camera.eye));
}

TEST(PickRay, OriginAndDirectionAreCarriedIntoModelCoordinates)
{
    ViewCamera camera;
    camera.rotationAngles = {10.0f, -20.0f, 90.0f};
    camera.translation = {1.0f, 2.0f, -3.0f};
    const int h = 300;
    // Rows count downwards from the top, so pixel (300, 50) in a 400 x 300 window is 300 - 200 =
    // 100 right of the centre and 150 - 50 = 100 above it.
    const PickRay ray = computePickRay(camera, {400, h, 300, 50});
    const Vec3d origin = camera.toModelCoordinates(camera.eye);
    expectNear(ray.origin, origin);
    // The pixel 100 right of and 100 above the centre, on the plane through the centre.
    const double visible = 2.0 * length(camera.center - camera.eye) * std::tan(22.5 / 2.0 * std::numbers::pi / 180.0);
    // Pixels are square, so the visible height divided by h gives the size of a pixel in both
    // directions.
    const Vec3d onPlane = camera.center + (100.0 * visible / h) * camera.rightVector() + (100.0 * visible / h) * camera.upVector();
    expectNear(ray.direction, normalized(camera.toModelCoordinates(onPlane) - origin));
}

// The pixel scale is a division by the window height, so a height of 0 needs its own handling to
// keep the direction finite and of unit length.
TEST(PickRay, ZeroHeightGivesAFiniteRay)
{
    const PickRay ray = computePickRay(ViewCamera{}, {400, 0, 10, 0});
    EXPECT_TRUE(isFinite(ray.direction));
    EXPECT_NEAR(length(static_cast<Vec3d>(ray.direction)), 1.0, 1e-6);
}

} // namespace
} // namespace polyfold
