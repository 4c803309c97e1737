// Fairing of the ridge and ravine lines together with a narrow band of
// surface around them: the lines slide along the surface towards straighter
// curves, the band follows with a bi-Laplacian step.
// Method: umbrella fairing (Kobbelt, Campagna, Vorsatz and Seidel 1998) of feature polylines and their band.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// `iterations` Jacobi steps with step size `step`. A line vertex (one with a
// neighbour in ridgeLines or ravineLines) with exactly two line neighbours
// moves towards their midpoint within its tangent plane; line ends and
// junctions stay. Interior vertices one or two ring steps from a line then
// move by the second-order umbrella of the band (vertices three steps away
// serve only as neighbours). Face and vertex normals are recomputed at the
// start of every step. Does nothing for iterations below 1 or without
// connectivity; the line graphs are read, not changed.
void smoothRidgeLines(TriangleMesh& mesh, int iterations, float step);

} // namespace polyfold
