// Faces on which the maximal principal direction field is regular enough to
// be hatched: along every edge the direction turns by at most a given angle
// per unit of length.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// `vector`, a tangent of vertex `from`, carried into the tangent plane of
// vertex `to` by the rotation about N_from x N_to that takes the unit vertex
// normal N_from onto N_to; unchanged when the normals are (nearly) parallel.
// Needs vertexNormals.
Vec3d transportDirection(const TriangleMesh& mesh, Vec3d vector, int from, int to);

// Replaces strokeMask with one entry per face slot: 1 when across each edge
// (corner a to corner b) the angle between the lines of maxDirection at a and
// of maxDirection at b transported to a is at most threshold x |b - a|,
// else 0 (deleted faces 0). `threshold` is in radians per model unit. A
// vertex without a direction (zero vector) makes an angle of pi / 2. Computes
// vertex normals and the curvature when absent.
void computeStrokeMask(TriangleMesh& mesh, float threshold);

} // namespace polyfold
