// Creases whose sharpness thresholds come from the distribution of the face
// normal products, kept only where sharper than the edges beside them, and
// grown from strong into weak edges.
// Method: percentile thresholds with hysteresis (Canny 1986) on dihedral angles.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Rebuilds mesh.ridgeLines (convex creases) and mesh.ravineLines (concave
// creases). Per class, the strong threshold is the normal product below
// which the sharpest fraction 1 - hi of the class's interior edges lies, the
// weak one that of the fraction 1 - low. A candidate (product at most the
// weak threshold) is kept when its product is below the mean product of the
// edges beyond the faces next to it at each apex; kept edges below the
// strong threshold are creases, and the other kept edges become creases
// where they connect to one. Boundary edges are never creases. Face normals
// and face neighbours are computed when absent.
void detectCreasesByHistogram(TriangleMesh& mesh, float hi, float low);

} // namespace polyfold
