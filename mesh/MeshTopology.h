// Counts of a mesh's pieces: connected components of the live faces and the
// loops their boundary edges form.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Sets of live faces joined through shared vertices; vertices used by no
// live face belong to none.
int countComponents(const TriangleMesh& mesh);

struct BoundaryCounts {
    int edges = 0;  // undirected edges used by exactly one live face
    int loops = 0;
};

// The boundary edges, and their connected pieces: edges joined where they
// share a vertex (two holes touching at a vertex count once). A closed mesh
// has none, a disc one loop, an open cylinder two.
BoundaryCounts countBoundary(const TriangleMesh& mesh);

} // namespace polyfold
