// A line segment between two model points, laid out as six floats so that a
// vector of them is a GL vertex array of line end points.
#pragma once

#include "mesh/Vec3.h"

namespace polyfold {

struct Segment {
    Vec3f start;
    Vec3f end;
};

} // namespace polyfold
