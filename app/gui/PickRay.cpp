/*
 * Turns a pixel into a ray from the eye, in model coordinates, through the matching point on the
 * plane through the camera's centre.
 */
#include "app/gui/PickRay.h"

#include <cmath>
#include <numbers>

namespace polyfold::gui {

PickRay computePickRay(const ViewCamera& camera, int width, int height, int x, int y)
{
    const Vec3d d = camera.center - camera.eye;
    const double visibleHeight =
        2.0 * length(d) * std::tan(camera.fieldOfView / 2.0 * std::numbers::pi / 180.0);
    const double h = height > 0 ? height : 1;
    // With distance 10, a 90 degree field of view and height 600, visibleHeight is 20, so one
    // pixel spans 1/30 unit.
    const double right = (x - width / 2) * visibleHeight / h;
    const double up = (height / 2 - y) * visibleHeight / h;
    const Vec3d onPlane = camera.center + right * camera.rightVector() + up * camera.upVector();

    const Vec3d origin = camera.toModelCoordinates(camera.eye);
    const Vec3d direction = normalized(camera.toModelCoordinates(onPlane) - origin);
    return {static_cast<Vec3f>(origin), static_cast<Vec3f>(direction)};
}

} // namespace polyfold::gui
