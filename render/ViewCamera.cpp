/*
 * Derives the view's axes and size from the eye and look-at centre, and undoes the model transform
 * to carry world points into model coordinates.
 */
#include "render/ViewCamera.h"

#include <numbers>

namespace polyfold {

Vec3d ViewCamera::upVector() const
{
    const Vec3d d = center - eye;
    // This is |d|^2 z - d.z d, world z without its part along d. It is zero for a vertical line of
    // sight, so eye and centre must differ in x or y.
    return normalized(Vec3d{-d.x * d.z, -d.y * d.z, d.x * d.x + d.y * d.y});
}

Vec3d ViewCamera::rightVector() const
{
    return normalized(cross(center - eye, upVector()));
}

double ViewCamera::visibleHeightAtCenter() const
{
    return 2.0 * length(center - eye) * std::tan(fieldOfView / 2.0 * std::numbers::pi / 180.0);
}

Matrix3 ViewCamera::modelRotationInverse() const
{
    constexpr double degree = std::numbers::pi / 180.0;
    // An inverse product reverses the order: rotation 3 is leftmost here, each angle negated.
    Matrix3 m = rotationMatrix(static_cast<Vec3d>(rotationAxes[2]), -rotationAngles[2] * degree);
    m = matrixProduct(m, rotationMatrix(static_cast<Vec3d>(rotationAxes[1]), -rotationAngles[1] * degree));
    return matrixProduct(m, rotationMatrix(static_cast<Vec3d>(rotationAxes[0]), -rotationAngles[0] * degree));
}

Vec3d ViewCamera::toModelCoordinates(Vec3d worldPoint) const
{
    return matrixTimesVector(modelRotationInverse(), worldPoint - static_cast<Vec3d>(translation));
}

} // namespace polyfold
