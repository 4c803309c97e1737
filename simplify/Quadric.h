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

    Quadric& operator+=(const Quadric& other)
    {
        for (int i = 0; i < 10; ++i) q[i] += other.q[i];
        return *this;
    }
    Quadric& operator*=(double s)
    {
        for (double& c : q) c *= s;
        return *this;
    }
    double error(Vec3d x) const
    {
        const Vec3d ax{q[0] * x.x + q[1] * x.y + q[2] * x.z, q[1] * x.x + q[3] * x.y + q[4] * x.z,
                       q[2] * x.x + q[4] * x.y + q[5] * x.z};
        return dot(x, ax) + 2.0 * dot(Vec3d{q[6], q[7], q[8]}, x) + q[9];
    }
    double determinant() const  // det(A)
    {
        return q[0] * (q[3] * q[5] - q[4] * q[4]) - q[1] * (q[1] * q[5] - q[4] * q[2]) +
               q[2] * (q[1] * q[4] - q[3] * q[2]);
    }
};

inline Quadric operator+(Quadric a, const Quadric& b) { return a += b; }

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
