// Squared distances from a point to a segment and to a triangle.
#pragma once

#include "mesh/Vec3.h"

namespace polyfold {

// Squared distance from p to the segment s0 s1; a segment of zero length
// gives the squared distance to s0.
double pointSegmentDistance2(Vec3d s0, Vec3d s1, Vec3d p);

// Squared distance from p to the triangle (v0, v1, v2): to its plane when the
// projection of p falls inside the triangle or on its edges, otherwise to the
// nearest of its three edges. A triangle without area is measured by its
// edges alone.
double pointTriangleDistance2(Vec3d v0, Vec3d v1, Vec3d v2, Vec3d p);

} // namespace polyfold
