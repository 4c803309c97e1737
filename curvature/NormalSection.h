// Where the normal section of a vertex in a given tangent direction crosses the
// vertex's closed one-ring, and how per-vertex values interpolate there.
#pragma once

#include "mesh/TriangleMesh.h"

#include <span>

namespace polyfold {

// One crossing of the section plane with the ring edge (a, b): the value of a
// per-vertex quantity f there is weightA * f[a] + weightB * f[b]; `distance`
// is the distance from the vertex to the crossing.
struct SectionSample {
    int a = -1;
    int b = -1;
    double weightA = 0.0;
    double weightB = 0.0;
    double distance = 0.0;
};

// The two sides of a section: side 1 lies towards +direction when the ring
// runs counter-clockwise about the normal.
struct NormalSection {
    SectionSample side[2];
    bool complete = false;  // both sides have a usable crossing
};

struct NormalSectionQuery {
    Vec3d position;   // of the vertex
    Vec3d normal;     // unit normal of the vertex
    Vec3d direction;  // tangent direction the section plane contains
    std::span<const int> ring;  // closed ring of the vertex
};

// Walks the ring edges (r_j, r_(j+1 mod n)); an edge whose ends lie on
// opposite sides of the plane (or on it) yields a crossing, filed under side 1
// when the edge runs from the positive to the negative side of the plane
// (normal x direction), else under side 2; a later crossing replaces an
// earlier one on the same side. Crossings that
// cannot be interpolated (edge in the plane, crossing at the vertex, or
// weights of zero total) are ignored.
NormalSection sectionCrossings(const TriangleMesh& mesh, const NormalSectionQuery& query);

// Derivative towards side 1 of a quantity with value f0 at the vertex and
// f1, f2 at the two samples; exact for a quadratic variation along the section.
double sectionDerivative(double f0, double f1, double h1, double f2, double h2);

} // namespace polyfold
