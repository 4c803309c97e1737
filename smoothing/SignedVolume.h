// Enclosed volume of a triangle mesh and uniform scaling about the origin,
// used to restore the volume after smoothing.
// Method: divergence theorem over the faces, V = (1/6) sum a . (b x c).
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Volume enclosed by the live faces, signed by their orientation; 0 without faces.
double signedVolume(const TriangleMesh& mesh);

// Multiplies every coordinate of every vertex slot by factor, about the origin;
// a factor that is not finite leaves the mesh unchanged.
void scaleAboutOrigin(TriangleMesh& mesh, double factor);

} // namespace polyfold
