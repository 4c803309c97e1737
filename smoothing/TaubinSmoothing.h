// Two-pass lambda/mu smoothing: a shrinking pass with lambda, an inflating one
// with mu = lambda / (k * lambda - 1), repeated.
// Method: Taubin 1995, "A signal processing approach to fair surface design".
#pragma once

#include "mesh/TriangleMesh.h"
#include "smoothing/TaubinWeight.h"

namespace polyfold {

// The pass displacement D of vertex v (Interior vertices; zero otherwise):
// the weighted mean of its ring minus the vertex.
Vec3d taubinDisplacement(const TriangleMesh& mesh, int v, TaubinWeight weight);

// 2 * passPairs passes: even passes move by lambda * D, odd passes by mu * D.
// When k * lambda is 1 (mu unbounded) the mesh is left unchanged.
void taubinSmoothing(TriangleMesh& mesh, int passPairs, float lambda, float k, TaubinWeight weight);

} // namespace polyfold
