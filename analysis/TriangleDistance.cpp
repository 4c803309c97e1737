// Point-to-triangle distance by projection onto the plane, an inside test
// against the three edge half-planes and a fall-back to the edges
// (Jones 1995, 3D distance from a point to a triangle).
#include "analysis/TriangleDistance.h"

#include <algorithm>

namespace polyfold {

double pointSegmentDistance2(Vec3d s0, Vec3d s1, Vec3d p)
{
    const Vec3d e = s1 - s0;
    const double s = dot(p - s0, e);
    const double e2 = squaredLength(e);
    if (s < 0.0 || e2 == 0.0) return squaredLength(p - s0);
    if (s <= e2) return squaredLength(p - (s0 + (s / e2) * e));
    return squaredLength(p - s1);
}

double pointTriangleDistance2(Vec3d v0, Vec3d v1, Vec3d v2, Vec3d p)
{
    const Vec3d n = cross(v1 - v0, v2 - v0);
    const double n2 = squaredLength(n);
    if (n2 != 0.0) {
        const Vec3d projected = p - (dot(p - v0, n) / n2) * n;
        if (dot(projected - v0, cross(v1 - v0, n)) <= 0.0 && dot(projected - v1, cross(v2 - v1, n)) <= 0.0 &&
            dot(projected - v2, cross(v2 - v0, n)) >= 0.0)
            return squaredLength(p - projected);
    }
    return std::min({pointSegmentDistance2(v0, v1, p), pointSegmentDistance2(v1, v2, p),
                     pointSegmentDistance2(v2, v0, p)});
}

} // namespace polyfold
