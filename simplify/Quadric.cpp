#include "simplify/Quadric.h"

#include <cmath>

namespace polyfold {

Quadric planeQuadric(Vec3d n, double d)
{
    return {{n.x * n.x, n.x * n.y, n.x * n.z, n.y * n.y, n.y * n.z, n.z * n.z, d * n.x, d * n.y,
             d * n.z, d * d}};
}

namespace {

// The best of the midpoint, a and b, in that order of preference on ties.
Vec3d bestCandidate(const Quadric& quadric, Vec3f a, Vec3f b)
{
    const Vec3d pa = static_cast<Vec3d>(a), pb = static_cast<Vec3d>(b);
    Vec3d best = (pa + pb) * 0.5;
    double bestError = quadric.error(best);
    for (const Vec3d candidate : {pa, pb}) {
        const double e = quadric.error(candidate);
        if (e < bestError) {
            best = candidate;
            bestError = e;
        }
    }
    return best;
}

// -A^-1 g with A^-1 from the cofactors of the symmetric A divided by det A.
Vec3d minimiser(const Quadric& quadric, double det)
{
    const auto& q = quadric.q;
    const double c00 = q[3] * q[5] - q[4] * q[4];
    const double c01 = q[2] * q[4] - q[1] * q[5];
    const double c02 = q[1] * q[4] - q[2] * q[3];
    const double c11 = q[0] * q[5] - q[2] * q[2];
    const double c12 = q[1] * q[2] - q[0] * q[4];
    const double c22 = q[0] * q[3] - q[1] * q[1];
    const double gx = q[6], gy = q[7], gz = q[8];
    return Vec3d{c00 * gx + c01 * gy + c02 * gz, c01 * gx + c11 * gy + c12 * gz,
                 c02 * gx + c12 * gy + c22 * gz} *
           (-1.0 / det);
}

} // namespace

EdgePlacement placeEdge(const Quadric& quadric, Vec3f a, Vec3f b)
{
    const double det = quadric.determinant();
    Vec3f target{};
    bool solved = false;
    if (std::abs(det) >= 1e-6) {
        target = static_cast<Vec3f>(minimiser(quadric, det));
        // A float overflow of a nearly singular system falls back like a singular one.
        solved = isFinite(target);
    }
    if (!solved) target = static_cast<Vec3f>(bestCandidate(quadric, a, b));
    return {target, static_cast<float>(quadric.error(static_cast<Vec3d>(target)))};
}

} // namespace polyfold
