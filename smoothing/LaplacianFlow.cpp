// Method: uniform umbrella operator, Taubin 1995.
#include "smoothing/LaplacianFlow.h"

#include "smoothing/JacobiStep.h"

namespace polyfold {

void laplacianFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    std::vector<Vec3d> displacement(mesh.vertexCount);
    const int* kind = mesh.vertexKind.data();
    for (int it = 0; it < iterations; ++it)
        jacobiStep(mesh, displacement, step, [&](int v) {
            return kind[v] == Interior ? mesh.umbrellaVector(v) : Vec3d{};
        });
}

} // namespace polyfold
