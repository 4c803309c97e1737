// Uniform Laplacian (umbrella) flow: x_i += step * U_i per iteration.
// Method: Taubin 1995 / Kobbelt et al. 1998 (umbrella operator).
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Only Interior vertices move; iterations below 1 leave the mesh untouched.
void laplacianFlow(TriangleMesh& mesh, int iterations, float step);

} // namespace polyfold
