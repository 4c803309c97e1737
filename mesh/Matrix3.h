// Row-major 3x3 matrices of doubles: product, matrix times vector and the
// rotation about an axis, shared by the camera and the direction transport.
#pragma once

#include "mesh/Vec3.h"

#include <array>

namespace polyfold {

using Matrix3 = std::array<double, 9>;

// A B.
Matrix3 matrixProduct(const Matrix3& a, const Matrix3& b);
Vec3d matrixTimesVector(const Matrix3& m, Vec3d v);
// Right-handed rotation by `angleRadians` about axis / |axis| (the rotation
// glRotate applies for the same angle in degrees). The axis must not be zero.
Matrix3 rotationMatrix(Vec3d axis, double angleRadians);

} // namespace polyfold
