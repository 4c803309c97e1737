// Closing of gaps between ridge (ravine) line pieces.
#pragma once

#include "features/MarkThresholds.h"
#include "mesh/TriangleMesh.h"

namespace polyfold {

struct ConnectOptions {
    float maxCost = 200.0f;   // the path search gives up beyond this cost
    WeakThresholds weak;      // admission of path vertices, per family
};

// First clears every mark whose vertex has no links. Then, for the ridge and
// then the ravine family: the line pieces are the components of marked
// vertices over mesh edges, weighted by minus half the sum over their links
// of length times |curvature| (counting each link from both ends). From every
// loose end (degree 0 or 1), heaviest piece first, the cheapest admissible
// path to a loose end of another piece is added: its inner vertices become
// marked links of degree 2, and the start's piece (as far as it is reached
// from the start) joins the target's piece. Needs the graphs of
// buildFeatureLines on the same marks; does nothing when arrays are missing.
void connectFeatureLines(TriangleMesh& mesh, const ConnectOptions& options);

} // namespace polyfold
