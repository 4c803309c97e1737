// Per-face lists of the faces that touch a face at a corner only, cached on
// the mesh (TriangleMesh::vertexMeetFaces) because they depend on
// connectivity alone.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Replaces the lists: for face f, in the order of its corners and of each
// corner's face ring, every face other than f and its three edge neighbours.
// Deleted faces get empty lists. Leaves the lists absent when the mesh has
// no face rings or no face neighbours for every face slot.
void buildVertexMeetFaces(TriangleMesh& mesh);

// Builds the lists when they are absent or were built for another face count.
void ensureVertexMeetFaces(TriangleMesh& mesh);

} // namespace polyfold
