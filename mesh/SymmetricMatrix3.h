// A symmetric 3x3 matrix kept as its upper triangle, for sums of weighted
// outer products t t^T (curvature tensors, least-squares normal fits).
#pragma once

#include "mesh/Vec3.h"

namespace polyfold {

struct SymmetricMatrix3 {
    double xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;

    // Adds s t t^T, each entry as (s t_i) t_j.
    void addScaledOuter(Vec3d t, double s)
    {
        xx += s * t.x * t.x;
        xy += s * t.x * t.y;
        xz += s * t.x * t.z;
        yy += s * t.y * t.y;
        yz += s * t.y * t.z;
        zz += s * t.z * t.z;
    }

    Vec3d times(Vec3d a) const
    {
        return {xx * a.x + xy * a.y + xz * a.z, xy * a.x + yy * a.y + yz * a.z, xz * a.x + yz * a.y + zz * a.z};
    }
};

} // namespace polyfold
