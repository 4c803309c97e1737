// Symmetric vertex-to-surface distance between two meshes (the sampled
// Hausdorff distance of Cignoni, Rocchini and Scopigno 1998, Metro), with the
// faces of each target binned in a uniform grid over their bounding boxes.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold::bench {

struct SurfaceDistance {
    double rms = 0.0;  // over the vertices of both meshes
    double max = 0.0;
};

// Distances from every used vertex of `a` to the live faces of `b` and from
// every used vertex of `b` to the faces of `a`.
SurfaceDistance symmetricDistance(const TriangleMesh& a, const TriangleMesh& b);

} // namespace polyfold::bench
