// Closing of one-vertex gaps between marked vertices on a vertex ring.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// One pass over the vertices in index order, first for ridgeMark with
// maxCurvature, then for ravineMark with minCurvature. A vertex v unmarked at
// its turn looks at every three consecutive entries (left, middle, right) of
// its ring, wrapping around: when left and right are marked and middle is
// not, middle is marked if its |curvature| >= that of v, else v is. Marks set
// earlier in the pass count for later vertices.
void fillMarkGaps(TriangleMesh& mesh);

} // namespace polyfold
