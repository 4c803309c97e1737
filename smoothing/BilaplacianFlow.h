// Second-order umbrella flow: x_i += step * B_i with B_i = -U2_i / nu_i.
// Method: Kobbelt, Campagna, Vorsatz and Seidel 1998, "Interactive multi-resolution modeling".
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Only Interior vertices whose neighbours are all Interior move, so the
// vertices next to a boundary stay fixed as well.
void bilaplacianFlow(TriangleMesh& mesh, int iterations, float step);

} // namespace polyfold
