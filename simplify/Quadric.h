// Quadric error metric: the sum of squared distances to a set of planes as a
// symmetric 4 x 4 matrix (Garland and Heckbert 1997), with the optimal
// placement of a collapsed edge.
#pragma once

#include "mesh/Vec3.h"

#include <array>

namespace polyfold {

// q0..q5: the 3 x 3 block A = ((q0 q1 q2) (q1 q3 q4) (q2 q4 q5)); q6..q8: g;
// q9: h. The error of a point x is x^T A x + 2 g . x + h.
struct Quadric {
    std::array<double, 10> q{};

    Quadric& operator+=(const Quadric& other);
    Quadric& operator*=(double s);
    double error(Vec3d x) const;
    double determinant() const;  // det(A)
};

Quadric operator+(Quadric a, const Quadric& b);

// Quadric of the plane n . x + d = 0, n a unit normal.
Quadric planeQuadric(Vec3d n, double d);

// Where an edge collapses to and what that costs.
struct EdgePlacement {
    Vec3f target;
    float cost;
};

// The minimiser of `q` when |det A| >= 1e-6; otherwise the best of the
// midpoint, `a` and `b` in that order (a later candidate wins only when
// strictly better). The cost is the error at the stored float target.
EdgePlacement placeEdge(const Quadric& q, Vec3f a, Vec3f b);

} // namespace polyfold
