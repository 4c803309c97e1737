/*
 * Turns a pixel into offsets on the plane through the look-at centre, then carries that point and
 * the eye into model coordinates, where their difference gives the direction.
 */
#include "render/PickRay.h"

#include <cmath>
#include <numbers>

namespace polyfold {

PickRay computePickRay(const ViewCamera& camera, const ViewPixel& pixel)
{
    const double visibleHeight = camera.visibleHeightAtCenter();
    const double h = pixel.height > 0 ? pixel.height : 1;
    const double right = (pixel.x - pixel.width / 2) * visibleHeight / h;
    // Pixel y grows downwards, so it is subtracted: with height 480, y = 0 gives 240 / 480, half
    // the visible height.
    const double up = (pixel.height / 2 - pixel.y) * visibleHeight / h;
    const Vec3d onPlane = camera.center + right * camera.rightVector() + up * camera.upVector();

    const Vec3d origin = camera.toModelCoordinates(camera.eye);
    const Vec3d direction = normalized(camera.toModelCoordinates(onPlane) - origin);
    return {static_cast<Vec3f>(origin), static_cast<Vec3f>(direction)};
}

} // namespace polyfold
