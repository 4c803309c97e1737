/*
 * Multiplies 3x3 matrices and vectors and builds rotations, with row r and column c at index 3r +
 * c.
 */
#include "mesh/Matrix3.h"

#include "mesh/TriangleMesh.h"

#include <cmath>

namespace polyfold {

Matrix3 matrixProduct(const Matrix3& a, const Matrix3& b)
{
    Matrix3 c{};
    matrixProduct3(a.data(), b.data(), c.data());
    return c;
}

Vec3d matrixTimesVector(const Matrix3& m, Vec3d v)
{
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// Rodrigues' formula on the normalised axis. For axis (0, 0, 1) and a quarter turn, s and k are 1
// and c is 0, so x turns into y.
Matrix3 rotationMatrix(Vec3d axis, double angleRadians)
{
    const Vec3d a = normalized(axis);
    const double c = std::cos(angleRadians);
    const double s = std::sin(angleRadians);
    const double k = 1.0 - c;
    return {a.x * a.x * k + c,       a.x * a.y * k - a.z * s, a.x * a.z * k + a.y * s,
            a.y * a.x * k + a.z * s, a.y * a.y * k + c,       a.y * a.z * k - a.x * s,
            a.z * a.x * k - a.y * s, a.z * a.y * k + a.x * s, a.z * a.z * k + c};
}

} // namespace polyfold
