// Enclosed volume of a triangle mesh and uniform scaling about the origin,
// used to restore the volume after smoothing.
// Method: divergence theorem over the faces, V = (1/6) sum a . (b x c).
#pragma once

#include "mesh/TriangleMesh.h"

#include <span>

namespace polyfold {

// Volume enclosed by the live faces, signed by their orientation; 0 without
// faces. At the mesh's positions, or at `positions` (one per vertex slot).
double signedVolume(const TriangleMesh& mesh);
double signedVolume(const TriangleMesh& mesh, std::span<const Vec3f> positions);

// Multiplies every coordinate of every vertex slot by factor, about the origin;
// a factor that is not finite leaves the mesh unchanged.
void scaleAboutOrigin(TriangleMesh& mesh, double factor);

} // namespace polyfold
