// Gaussian noise along the vertex normals, for making test meshes.
// Method: polar Box-Muller transform (Marsaglia and Bray 1964).
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Moves every vertex slot along its unit vertex normal by a normally
// distributed amount of standard deviation `size`, with the generator
// reseeded to 100 on each call (the same mesh and size give the same result).
// Vertices are taken in pairs, one polar Box-Muller draw per pair. Vertex
// normals are computed first when absent.
void addNoise(TriangleMesh& mesh, float size);

} // namespace polyfold
