// The view's camera: a fixed eye and look-at point with a perspective
// projection, and the model transform the user changes (translation, then
// three rotations about fixed axes). A model point p is drawn at
// translation + R1 R2 R3 p in world coordinates.
#pragma once

#include "mesh/Matrix3.h"

#include <array>
#include <cmath>

namespace polyfold {

struct ViewCamera {
    Vec3d eye{26.0, -48.0, 40.0};
    Vec3d center{0.0, 0.0, 0.0};
    float fieldOfView = 22.5f;  // vertical, degrees
    std::array<float, 3> rotationAngles{0.0f, 0.0f, 0.0f};  // degrees
    // Axis 1: horizontal from the eye towards the centre; axis 2: the
    // camera's right; axis 3: world z. d = |(26, -48)| = sqrt(2980).
    std::array<Vec3f, 3> rotationAxes{
        Vec3f{static_cast<float>(-26.0 / std::sqrt(2980.0)), static_cast<float>(48.0 / std::sqrt(2980.0)), 0.0f},
        Vec3f{static_cast<float>(48.0 / std::sqrt(2980.0)), static_cast<float>(26.0 / std::sqrt(2980.0)), 0.0f},
        Vec3f{0.0f, 0.0f, 1.0f}};
    Vec3f translation{0.0f, 0.0f, 0.0f};

    // World z made perpendicular to the line of sight, normalised.
    Vec3d upVector() const;
    // (center - eye) x up, normalised.
    Vec3d rightVector() const;
    // Height of the view at the look-at centre's distance: 2 |center - eye|
    // tan(fieldOfView / 2).
    double visibleHeightAtCenter() const;
    // (R1 R2 R3)^-1.
    Matrix3 modelRotationInverse() const;
    // A world point carried into model coordinates: M (q - translation).
    Vec3d toModelCoordinates(Vec3d worldPoint) const;
};

} // namespace polyfold
