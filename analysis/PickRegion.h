// The region around a picked face, grown over the face graph with a step
// cost that makes bending of the surface dearer than flat ground.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Fills regionLabels (one per face slot): 0 the seed face, 1 the faces within
// path cost 2 sqrt(r) (the inner ring), 2 those within 4 sqrt(r) (the outer
// ring), -1 the rest. The cost of a step from face h to its neighbour g is
// ((dn(g, h) / 3 + dn(h, seed) + dn(g, seed)) * 10 + 0.2) times the distance
// between the two centroids, with dn(x, y) = 1 - n_x . n_y; on flat ground a
// path of length L costs 0.2 L. A face's cost is fixed, without relaxation,
// when it is first reached, from its neighbours labelled at that moment.
// Computes faceCentroids; computes faceNormals and face neighbours when they
// do not match the mesh. A seed that is not a live face leaves every label -1.
void growPickRegion(TriangleMesh& mesh, int seed, double r);

} // namespace polyfold
